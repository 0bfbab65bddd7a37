// The command line: what the user asked the program to do.
#ifndef ZANBERG_PROGRAM_OPTIONS_H_
#define ZANBERG_PROGRAM_OPTIONS_H_

#include <optional>
#include <span>
#include <string>

#include "table/odds_table.h"
#include "text/message.h"
#include "text/text.h"

namespace zanberg {

struct Options {
  enum class Action {
    dialogue,  // run the dialogue
    help,      // write the usage
    version,   // write the name and the version
    table,     // write the odds tables of table
    refuse,    // a bad command line: write error to standard error
  };

  Action action = Action::dialogue;
  // The encoding of the dialogue and the text table; empty for the output's own (see
  // openStandardStreams).
  std::optional<text::Encoding> encoding;
  TableRequest table;   // for Action::table
  text::Message error;  // for Action::refuse: one line that names the fault
};

// Reads the arguments that follow the program's name. Options are "-u" or "--utf-8" and
// "--cp932" (the encoding of the dialogue and of the text table, the last one given winning),
// "-h" or "--help", "--version", and the odds table's "--deck H,L,S,T", "--hand LIST" and
// "--format F", each with its value as the next argument or after "="; short options may be
// grouped ("-uh"), and "--" ends the options.
//
// A deck is four counts, each a run of decimal digits worth 0 to 60, separated by commas or
// blanks, of 40 to 60 cards in all; --deck may be given for several decks. A hand list is hand
// sizes from 1 to 20 and rising ranges of them ("5,6", "1-20", "5,7-9"). The format is text,
// csv or json. Any other option, and any argument, is refused, and so are --hand or --format
// without --deck, either of them given twice, and a bad value. The first fault wins over
// everything else, then help over the version, then the version over the table.
Options parseOptions(std::span<const char* const> arguments);

// The usage that --help writes, and the line that --version writes.
std::string usage();
std::string versionLine();

}  // namespace zanberg

#endif  // ZANBERG_PROGRAM_OPTIONS_H_
