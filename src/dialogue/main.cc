#include <iostream>

#include "console/console.h"
#include "dialogue/dialogue.h"

int main() {
  // Unsynchronised, the standard streams buffer by themselves and can tell when a read would
  // wait, which is when the console writes out its prompt.
  std::ios_base::sync_with_stdio(false);
  zanberg::Console console(*std::cin.rdbuf(), *std::cout.rdbuf());
  return zanberg::runMainLoop(console);
}
