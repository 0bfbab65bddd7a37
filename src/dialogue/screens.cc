/*
 * Both screens go out line by line in their tables' order, with no flush here.
 */
#include "dialogue/screens.h"

#include "text/texts.h"

namespace zanberg {

void printTermsScreen(Console& console) {
  for (const text::Text& line : text::kTermsScreen) console.write(line);
}

void printHelpScreen(Console& console) {
  for (const text::Text& line : text::kHelpScreen) console.write(line);
}

}  // namespace zanberg
