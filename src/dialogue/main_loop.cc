#include "dialogue/dialogue.h"

#include <optional>

#include "console/choice.h"
#include "odds/odds.h"
#include "text/texts.h"

namespace zanberg {

namespace {

constexpr MenuChoice kQuit = 4;

// The screens of choices 1 to 3.
constexpr void (*kScreens[])(Console&) = {printTermsScreen, runOddsCalculation, printHelpScreen};

bool isMenuChoice(MenuChoice choice) { return choice >= 1 && choice <= kQuit; }

}  // namespace

void printTitleMenu(Console& console) {
  for (const text::Text& line : text::kTitleMenu) console.write(line);
}

std::optional<MenuChoice> readMenuChoice(Console& console) {
  return askChoice(console, {isMenuChoice, &text::kLineBreak, text::kMenuError, text::kMenuPrompt});
}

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
