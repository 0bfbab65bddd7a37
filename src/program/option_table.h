// The command line's options as one table, which the parser, the usage, the description for
// programs and the shell's completion read, and the usage and synopsis made from it.
#ifndef ZANBERG_PROGRAM_OPTION_TABLE_H_
#define ZANBERG_PROGRAM_OPTION_TABLE_H_

#include <span>
#include <string>
#include <string_view>

namespace zanberg {

// One option of the command line, as the parser, the usage, the description for programs
// and the shell's completion all read it.
struct OptionInfo {
  std::string_view name;   // "--deck"
  char letter = 0;         // its short name ('u' for "-u"), or none
  std::string_view value;  // its value as the usage names it ("H,L,S,T"); empty: it takes none
  // What a completion offers for the value: "formats", "hands", "kinds" (after a group's "@"),
  // "files", or nothing.
  std::string_view offer;
  std::string help;  // what it does, in words that the usage wraps
};
// Every option, in the order of the usage.
std::span<const OptionInfo> commandLineOptions();

// The row of the option named name ("--deck", or "-u" for a short name), or nullptr.
const OptionInfo* findOption(std::string_view name);

// Whether an option takes a value ("--deck", "--when", ...).
bool takesValue(std::string_view option);

// The formats' names, between each two `between` and before the last `beforeLast`: "text, csv,
// json or jsonl".
std::string formatNames(std::string_view between, std::string_view beforeLast);

// The usage that --help writes (every option, wrapped within 79 columns, ASCII), the synopsis
// that -h writes (at most 24 lines), and the line that --version writes.
std::string usage();
std::string synopsis();
std::string versionLine();

}  // namespace zanberg

#endif  // ZANBERG_PROGRAM_OPTION_TABLE_H_
