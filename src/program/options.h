// The command line: what the user asked the program to do.
#ifndef ZANBERG_PROGRAM_OPTIONS_H_
#define ZANBERG_PROGRAM_OPTIONS_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "table/odds_table.h"
#include "text/message.h"
#include "text/text.h"

namespace zanberg {

// A fault of the command line, for a person (line) and for a form (the rest): the option at
// fault and which of its values (from 1), that value as given, the character of the value where
// the fault begins (from 1), and the fault alone, without the option and the value. A fault of
// no single option, such as --when without --deck, has no option.
struct CommandLineFault {
  text::Message line;
  text::Message problem;
  std::optional<std::string> option;
  std::size_t index = 0;
  std::optional<std::string> value;
  std::optional<std::size_t> column;
  // A fault of a deck list (--list): the file as given and the line (from 1; 0 for the whole
  // list), column then being the character of that line.
  std::optional<std::string> file = {};
  std::size_t fileLine = 0;
  // The exit status: 2 for a bad command line, 1 for a file that cannot be read.
  int status = 2;
};

// What reading a file gave: its bytes, or the system's words for why it could not be read.
struct FileBytes {
  std::optional<std::string> bytes;
  std::string error;
};
// Reads the file of a path, "-" being standard input.
using FileReader = std::function<FileBytes(const std::string& path)>;

struct Options {
  enum class Action {
    dialogue,  // run the dialogue
    help,      // write the usage
    describe,  // write what the tables take, as JSON (--help --format json)
    version,   // write the name and the version
    table,     // write the odds tables of table
    refuse,    // a bad command line: write error to standard error
  };

  Action action = Action::dialogue;
  // The encoding of the dialogue and the text table; empty for the output's own (see
  // openStandardStreams).
  std::optional<text::Encoding> encoding;
  TableRequest table;       // for Action::table
  CommandLineFault error;   // for Action::refuse
  bool jsonFaults = false;  // --format json is among the arguments: faults are written as JSON
};

// Reads the arguments that follow the program's name, in four steps: the words as options
// with their values, each option's value, what the options need of each other, then the
// conditions. The options:
//   "-u" or "--utf-8", "--cp932": the encoding of the dialogue and of the text table, the last
//     one given winning;
//   "-h" or "--help", "--version";
//   the odds table's "--deck H,L,S,T" (again for another deck), "--hand LIST", "--format F",
//   "--group NAME=COUNT@KIND" (again for another group, at most kMaxGroups) and
//   "--when CONDITION" (again for another row), each with its value as the next argument or
//   after "=".
// Short options may be grouped ("-uh"), and "--" ends the options.
//
// A deck is four counts, each a run of decimal digits worth 0 to kMaxDeckCards or a rising
// range of them ("12-16"), separated by commas or blanks; without a range, of kMinDeckCards to
// kMaxDeckCards cards in all. A hand list is hand sizes from 1 to kMaxHandCards and rising
// ranges of them ("5,6", "1-20", "5,7-9"). The format is text, csv or json. Groups and
// conditions are read as query.h reads them. Any other option, and any argument, is refused,
// and so are --hand or --format given twice, --hand, --format or --when without --deck,
// --group without --when, a bad value, and, without ranges, groups that do not fit in a deck;
// with ranges, more than kMaxCombinations combinations of them, or none that is a deck
// (leftOut). The first fault wins over everything else, then help over the version, then the
// version over the table. "--help --format json" without --deck asks for the description of
// what the tables take (describeTables) instead of the usage.
//
// "--list FILE" ("-": standard input) gives the deck as a list (query/deck_list.h) in place of
// --deck and --group, read through readFile: its named cards are the groups and its role words
// the roles, before those of --role. A list given twice, or with --deck or --group, is a
// fault, and so is one that cannot be read (status 1) or is no list.
Options parseOptions(std::span<const std::string> arguments, const FileReader& readFile);
// The same, with no file to read: --list is refused as a file that cannot be read.
Options parseOptions(std::span<const std::string> arguments);
Options parseOptions(std::span<const char* const> arguments);

// Whether an option takes a value ("--deck", "--when", ...).
bool takesValue(std::string_view option);

// The usage that --help writes, and the line that --version writes.
std::string usage();
std::string versionLine();

}  // namespace zanberg

#endif  // ZANBERG_PROGRAM_OPTIONS_H_
