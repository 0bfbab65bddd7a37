// The command line: what the user asked the program to do.
#ifndef ZANBERG_DIALOGUE_OPTIONS_H_
#define ZANBERG_DIALOGUE_OPTIONS_H_

#include <span>
#include <string>
#include <string_view>

#include "text/text.h"

namespace zanberg {

struct Options {
  enum class Action {
    dialogue,  // run the dialogue
    help,      // write the usage
    version,   // write the name and the version
    refuse,    // a bad command line: write error to standard error
  };

  Action action = Action::dialogue;
  text::Encoding encoding = text::Encoding::cp932;
  std::string error;  // for Action::refuse: one line that names the fault
};

// Reads the arguments that follow the program's name. Options are "-u" or "--utf-8" (the
// dialogue in UTF-8), "-h" or "--help", and "--version"; short options may be grouped ("-uh"),
// and "--" ends the options. Any other option, and any argument, is refused; the first fault
// wins over everything else, then help over the version.
Options parseOptions(std::span<const char* const> arguments);

// The usage that --help writes, and the line that --version writes.
extern const std::string_view kUsage;
std::string versionLine();

}  // namespace zanberg

#endif  // ZANBERG_DIALOGUE_OPTIONS_H_
