// The console dialogue: the loop of the title menu and the screens it runs until the user
// quits.
#ifndef ZANBERG_DIALOGUE_DIALOGUE_H_
#define ZANBERG_DIALOGUE_DIALOGUE_H_

#include "console/console.h"

namespace zanberg {

// The whole dialogue: the title menu and the chosen screens, over and over, until choice 4
// writes the farewell line or the dialogue is over (Console::over). All output is written
// out before it returns the exit status, which is 0.
int runMainLoop(Console& console);

}  // namespace zanberg

#endif  // ZANBERG_DIALOGUE_DIALOGUE_H_
