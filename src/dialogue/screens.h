// The two information screens of the title menu, for its loop.
#ifndef ZANBERG_DIALOGUE_SCREENS_H_
#define ZANBERG_DIALOGUE_SCREENS_H_

#include "console/console.h"

namespace zanberg {

// The terms-of-use and help screens: fixed texts, no input.
void printTermsScreen(Console& console);
void printHelpScreen(Console& console);

}  // namespace zanberg

#endif  // ZANBERG_DIALOGUE_SCREENS_H_
