// The command line: what the user asked the program to do.
#ifndef ZANBERG_PROGRAM_OPTIONS_H_
#define ZANBERG_PROGRAM_OPTIONS_H_

#include <span>
#include <string>
#include <string_view>

#include "table/odds_table.h"
#include "text/text.h"

namespace zanberg {

struct Options {
  enum class Action {
    dialogue,  // run the dialogue
    help,      // write the usage
    version,   // write the name and the version
    table,     // write the odds table of table
    refuse,    // a bad command line: write error to standard error
  };

  Action action = Action::dialogue;
  text::Encoding encoding = text::Encoding::cp932;
  TableRequest table;  // for Action::table
  std::string error;  // for Action::refuse: one line that names the fault
};

// Reads the arguments that follow the program's name. Options are "-u" or "--utf-8" (the
// dialogue in UTF-8), "-h" or "--help", "--version", and the odds table's "--deck H,L,S,T",
// "--hand N" and "--format F", each with its value as the next argument or after "=";
// short options may be grouped ("-uh"), and "--" ends the options. Any other option, and any
// argument, is refused, and so are a deck of other than four whole counts from 0 to 60 or of
// a size outside 40 to 60, a hand size outside 1 to 20, a format other than text, csv and
// json, --hand or --format without --deck, and an option of the table given twice. The first
// fault wins over everything else, then help over the version, then the version over the
// table.
Options parseOptions(std::span<const char* const> arguments);

// The usage that --help writes, and the line that --version writes.
extern const std::string_view kUsage;
std::string versionLine();

}  // namespace zanberg

#endif  // ZANBERG_PROGRAM_OPTIONS_H_
