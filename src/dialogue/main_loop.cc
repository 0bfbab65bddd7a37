#include <cstdint>
#include <optional>

#include "console/choice.h"
#include "dialogue/dialogue.h"
#include "dialogue/odds_calculation.h"
#include "dialogue/screens.h"
#include "text/texts.h"

namespace zanberg {

namespace {

// The title-menu choice: 1 terms of use, 2 odds calculation, 3 help, 4 end.
using MenuChoice = std::int32_t;

constexpr MenuChoice kQuit = 4;

// The screens of choices 1 to 3.
constexpr void (*kScreens[])(Console&) = {printTermsScreen, runOddsCalculation, printHelpScreen};

bool isMenuChoice(MenuChoice choice) { return choice >= 1 && choice <= kQuit; }

// Writes the title menu: title, the four entries and the prompt.
void printTitleMenu(Console& console) {
  for (const text::Text& line : text::kTitleMenu) console.write(line);
}

// Reads the choice until it lies in 1 to 4, writing a line break after the first read and
// the error text and the prompt after each refused answer. Returns nothing when the dialogue
// is over first.
std::optional<MenuChoice> readMenuChoice(Console& console) {
  return askChoice(console, {isMenuChoice, &text::kLineBreak, text::kMenuError, text::kMenuPrompt});
}

}  // namespace

int runMainLoop(Console& console) {
  printTitleMenu(console);
  for (std::optional<MenuChoice> choice; (choice = readMenuChoice(console));) {
    if (*choice == kQuit) {
      console.write(text::kFarewell);
      break;
    }
    kScreens[*choice - 1](console);
    printTitleMenu(console);
  }
  console.flush();
  return 0;
}

}  // namespace zanberg
