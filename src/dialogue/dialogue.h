// Console dialogue: the title menu, the loop that runs one screen after another until the
// user quits, the two information screens, and the program around them.
#ifndef ZANBERG_DIALOGUE_DIALOGUE_H_
#define ZANBERG_DIALOGUE_DIALOGUE_H_

#include <cstdint>
#include <optional>

#include "console/console.h"

namespace zanberg {

// The title-menu choice: 1 terms of use, 2 odds calculation, 3 help, 4 end.
using MenuChoice = std::int32_t;

// Writes the title menu: title, the four entries and the prompt.
void printTitleMenu(Console& console);

// Reads the choice until it lies in 1 to 4, writing a line break after the first read and
// the error text and the prompt after each refused answer; an answer that is no number is
// refused like any other. Returns nothing when the dialogue is over first.
std::optional<MenuChoice> readMenuChoice(Console& console);

// The terms-of-use and help screens: fixed texts, no input.
void printTermsScreen(Console& console);
void printHelpScreen(Console& console);

// The whole dialogue: the title menu and the chosen screens, over and over, until choice 4
// writes the farewell line or the dialogue is over (Console::over). All output is written
// out before it returns the exit status, which is 0.
int runMainLoop(Console& console);

// The program: reads the command line (argv[0] is the program's name), then runs the dialogue
// over standard input and output, or writes the usage or the version. Returns the exit status:
// 0, 1 when reading or writing failed (named on standard error), 2 for a bad command line.
int runProgram(int argc, const char* const* argv);

}  // namespace zanberg

#endif  // ZANBERG_DIALOGUE_DIALOGUE_H_
