#include "program/options.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>
#include <vector>

#include "version.h"

namespace zanberg {

namespace {

std::string seeHelp(const std::string& fault) { return fault + " (see 'zanberg --help')"; }

// A whole number from low to high written with digits only, or nothing.
std::optional<int> parseWhole(std::string_view word, int low, int high) {
  if (word.empty() || word.size() > 3) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// The deck of "H,L,S,T", or the fault that it has.
std::optional<std::string> parseDeck(std::string_view value, WholeDeck& deck) {
  std::vector<int> counts;
  for (std::size_t at = 0;;) {
    const std::size_t comma = std::min(value.find(',', at), value.size());
    const std::string_view word = value.substr(at, comma - at);
    const std::optional<int> count = parseWhole(word, 0, 60);
    if (!count) {
      return "invalid card count '" + std::string(word) +
             "' in --deck: each count is a whole number from 0 to 60";
    }
    counts.push_back(*count);
    if (comma == value.size()) break;
    at = comma + 1;
  }
  if (counts.size() != 4) {
    return "--deck takes four counts, high-level monsters, low-level monsters, spells and "
           "traps, such as 4,12,14,10";
  }
  deck = {counts[0], counts[1], counts[2], counts[3]};
  if (deck.size() < 40 || deck.size() > 60) {
    return "a deck of " + std::to_string(deck.size()) + " cards: a deck holds 40 to 60";
  }
  return std::nullopt;
}

}  // namespace

// In English and ASCII, like the usage of most Unix tools: the program does not look at the
// locale, and ASCII reads the same on every terminal and console, whatever its encoding.
const std::string_view kUsage =
    "Usage: zanberg [OPTION]\n"
    "  or:  zanberg --deck H,L,S,T [--hand N] [--format text|csv|json] [OPTION]\n"
    "Tells how often the 5-card opening hand of a 40 to 60 card deck takes certain forms.\n"
    "The dialogue is in Japanese: choose from the title menu, type the deck's numbers of\n"
    "high-level monsters, low-level monsters, spells and traps, and read the odds.\n"
    "\n"
    "  -u, --utf-8        write the dialogue, or the text table, in UTF-8\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "      --deck H,L,S,T write every result of this deck instead of the dialogue: the six\n"
    "                     summary results and every split of the hand into monsters, spells\n"
    "                     and traps, each with its hands, percentage and once-in figure;\n"
    "                     the counts are whole numbers from 0 to 60, 40 to 60 cards in all\n"
    "      --hand N       cards in the hand, 1 to 20 (default 5; 6 going second)\n"
    "      --format F     text (a table in Japanese, the default), csv or json\n"
    "\n"
    "Example, going second with 4,12,14,10:  zanberg --deck 4,12,14,10 --hand 6 --format csv\n"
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
  bool deck = false;
  bool hand = false;
  bool format = false;
  const auto refuse = [&](const std::string& fault) {
    options.action = Options::Action::refuse;
    options.error = seeHelp(fault);
    return options;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      return refuse("unexpected argument '" + std::string(word) + "'");
    }
    // An option of the table, with its value after "=" or as the next argument.
    const std::string_view name = word.substr(0, word.find('='));
    if (name == "--deck" || name == "--hand" || name == "--format") {
      std::string_view value;
      if (name.size() < word.size()) {
        value = word.substr(name.size() + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return refuse("option '" + std::string(name) + "' needs a value");
      }
      bool& given = name == "--deck" ? deck : name == "--hand" ? hand : format;
      if (given) return refuse("option '" + std::string(name) + "' given twice");
      given = true;
      if (name == "--deck") {
        if (const auto fault = parseDeck(value, options.table.deck)) return refuse(*fault);
      } else if (name == "--hand") {
        const std::optional<int> size = parseWhole(value, 1, kMaxExactHandSize);
        if (!size) {
          return refuse("invalid hand size '" + std::string(value) +
                        "': a whole number from 1 to 20");
        }
        options.table.handSize = *size;
      } else if (value == "text" || value == "csv" || value == "json") {
        options.table.format = value == "text"  ? TableFormat::text
                               : value == "csv" ? TableFormat::csv
                                                : TableFormat::json;
      } else {
        return refuse("unknown format '" + std::string(value) + "': text, csv or json");
      }
      continue;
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
  if ((hand || format) && !deck) {
    return refuse(std::string(hand ? "--hand" : "--format") + " needs --deck");
  }
  if (help) {
    options.action = Options::Action::help;
  } else if (version) {
    options.action = Options::Action::version;
  } else if (deck) {
    options.action = Options::Action::table;
  }
  return options;
}

}  // namespace zanberg
