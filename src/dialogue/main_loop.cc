#include "dialogue/dialogue.h"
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

bool readMenuChoice(Console& console, MenuChoice& choice) {
  Read read = console.readInt(choice);
  if (read == Read::end) return false;
  console.write(text::kLineBreak);
  while (read != Read::number || !isMenuChoice(choice)) {
    console.write(text::kMenuError);
    console.write(text::kMenuPrompt);
    read = console.readInt(choice);
    if (read == Read::end) return false;
  }
  return true;
}

int runMainLoop(Console& console) {
  MenuChoice choice = 0;
  printTitleMenu(console);
  while (readMenuChoice(console, choice)) {
    if (choice == kQuit) {
      console.write(text::kFarewell);
      break;
    }
    kScreens[choice - 1](console);
    printTitleMenu(console);
  }
  console.flush();
  return 0;
}

}  // namespace zanberg
