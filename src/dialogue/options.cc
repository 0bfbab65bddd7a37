/*
 * Turns the arguments into one Options value in a single pass from left to right. The encoding is
 * set as soon as its option is met, while help and version are only noted and become the action
 * after the loop. The first fault ends the pass at once, with a one-line error that points to the
 * help.
 */
#include "dialogue/options.h"

#include "version.h"

namespace zanberg {

namespace {

std::string seeHelp(const std::string& fault) { return fault + " (see 'zanberg --help')"; }

}  // namespace

// In English and ASCII, like the usage of most Unix tools: the program does not look at the
// locale, and ASCII reads the same on every terminal and console, whatever its encoding.
const std::string_view kUsage =
    "Usage: zanberg [OPTION]\n"
    "Tells how often the 5-card opening hand of a 40 to 60 card deck takes certain forms.\n"
    "The dialogue is in Japanese: choose from the title menu, type the deck's numbers of\n"
    "high-level monsters, low-level monsters, spells and traps, and read the odds.\n"
    "\n"
    "  -u, --utf-8    write the dialogue in UTF-8\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "The dialogue is written in Shift_JIS (CP932) unless --utf-8 is given; a Windows\n"
    "console shows it as characters either way. The end of the input (Ctrl-D on a terminal,\n"
    "Ctrl-Z then Enter on Windows) ends the program at any prompt.\n"
    "\n"
    "Exit status: 0 when the dialogue ends, 1 when reading or writing failed, 2 for a bad\n"
    "command line.\n";

std::string versionLine() { return std::string("zanberg ") + std::string(kVersion) + "\n"; }

Options parseOptions(std::span<const char* const> arguments) {
  Options options;
  bool help = false;
  bool version = false;
  bool optionsEnded = false;
  // Returns a copy of options as filled so far, so an encoding chosen before the fault stays in
  // it.
  const auto refuse = [&](const std::string& fault) {
    options.action = Options::Action::refuse;
    options.error = seeHelp(fault);
    return options;
  };
  for (const char* argument : arguments) {
    const std::string_view word = argument;
    // The size test comes first, so word[0] is not read from an empty word; a lone "-" counts as
    // an argument too. After "--" even "--help" is refused.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      return refuse("unexpected argument '" + std::string(word) + "'");
    }
    if (word == "--") {
      optionsEnded = true;
    } else if (word == "--utf-8") {
      options.encoding = text::Encoding::utf8;
    } else if (word == "--help") {
      help = true;
    } else if (word == "--version") {
      version = true;
    } else if (word.starts_with("--")) {
      return refuse("unknown option '" + std::string(word) + "'");
    } else {
      // Each letter stands for itself: "-uh" sets UTF-8 and help, while "-ux" is refused with '-x'
      // named.
      for (const char letter : word.substr(1)) {
        if (letter == 'u') {
          options.encoding = text::Encoding::utf8;
        } else if (letter == 'h') {
          help = true;
        } else {
          return refuse("unknown option '-" + std::string(1, letter) + "'");
        }
      }
    }
  }
  // Decided only after every word has passed, so "--help --bad" is refused rather than showing the
  // help.
  if (help) {
    options.action = Options::Action::help;
  } else if (version) {
    options.action = Options::Action::version;
  }
  return options;
}

}  // namespace zanberg
