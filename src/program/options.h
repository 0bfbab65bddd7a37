// The command line: what the user asked the program to do.
#ifndef ZANBERG_PROGRAM_OPTIONS_H_
#define ZANBERG_PROGRAM_OPTIONS_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "program/option_table.h"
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
  // The argument where the fault lies (from 0), by which faults are put in order.
  std::size_t argument = 0;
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
    help,      // write the usage (--help)
    synopsis,  // write the synopsis (-h)
    describe,  // write what the tables take, as JSON (--describe)
    version,   // write the name and the version
    check,     // a command line without fault (--check): write nothing
    table,     // write the odds tables of table
    refuse,    // a bad command line: write faults to standard error
  };

  Action action = Action::dialogue;
  // The encoding of the dialogue and the text table; empty for the output's own (see
  // openStandardStreams).
  std::optional<text::Encoding> encoding;
  TableRequest table;                    // for Action::table
  std::vector<CommandLineFault> faults;  // for Action::refuse, in the order of the command line
  bool jsonFaults = false;               // a JSON format, or --describe: faults are written as JSON
};

// Reads the arguments that follow the program's name: the words as options with their values
// (commandLineOptions), each option's value, what the options need of each other, then the
// roles, the conditions and the tallies. Short options may be grouped ("-uh"), and "--" ends
// the options; each option with a value takes it as the next argument or after "=".
//
// Every fault that can be told on its own is found, each deck, group, role, condition, tally,
// the hands and the list, and given in the order of the command line: a condition is read
// against the groups and roles given, a faulty one standing by its name alone. "--help" and
// "-h" win over every fault; then the faults; then --describe over the version, the version
// over --check, --check over the table, the table over the dialogue.
//
// A deck is four counts, each a run of decimal digits worth 0 to kMaxDeckCards or a rising
// range of them ("12-16"), separated by commas, "、" or blanks; without a range, of
// kMinDeckCards to kMaxDeckCards cards in all. A hand list is hand sizes from 1 to
// kMaxHandCards and rising ranges of them ("5,6", "1-20", "5,7-9"), a size given twice
// counted once. The format is text, csv, json or jsonl. Groups and conditions are read as
// query.h reads them. Any other option, and any argument, is refused, and so are --hand or
// --format given twice, --hand, --format or --when without --deck, --group without --when or
// --tally, more than kMaxConditions conditions or kMaxTallies tallies, a bad value, a deck
// whose groups do not fit (a group alone more than its kind being the group's fault) or, with
// ranges, none of whose combinations is a deck (leftOut); more than kMaxCombinations
// combinations in all.
//
// "--list FILE" ("-": standard input) gives the deck as a list (query/deck_list.h) in place of
// --deck and --group, read through readFile: its named cards are the groups and its role words
// the roles, before those of --role. A list given twice, or with --deck or --group, is a
// fault, and so is one that cannot be read (status 1) or is no list.
Options parseOptions(std::span<const std::string> arguments, const FileReader& readFile);
// The same, with no file to read: --list is refused as a file that cannot be read.
Options parseOptions(std::span<const std::string> arguments);
Options parseOptions(std::span<const char* const> arguments);

}  // namespace zanberg

#endif  // ZANBERG_PROGRAM_OPTIONS_H_
