#include "program/options.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "odds/deck.h"
#include "odds/hands.h"
#include "query/query.h"
#include "query/words.h"
#include "version.h"

namespace zanberg {

namespace {

// The limits of the command line's tables, as the usage and the error lines name them.
constexpr int kMaxCount = kMaxDeckCards;
constexpr int kLargestHand = kMaxHandCards;

std::string n(int value) { return std::to_string(value); }

using text::quote;

text::Message seeHelp(const text::Message& fault) {
  return {fault.english + " (see 'zanberg --help')", fault.japanese + "（zanberg --help を参照）"};
}

// The words of a deck's value: counts separated by a comma, blanks, or a comma between blanks.
// A comma with nothing before or after it gives an empty word.
std::vector<std::string_view> deckWords(std::string_view value) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < value.size() && isBlank(value[at])) ++at;
  };
  skipBlanks();
  while (true) {
    const std::size_t start = at;
    while (at < value.size() && value[at] != ',' && !isBlank(value[at])) ++at;
    words.push_back(value.substr(start, at - start));
    skipBlanks();
    if (at == value.size()) break;
    if (value[at] == ',') {
      ++at;
      skipBlanks();
    }
  }
  return words;
}

// The deck of value, or the fault that it has.
std::optional<text::Message> parseDeck(std::string_view value, WholeDeck& deck) {
  std::vector<int> counts;
  for (const std::string_view word : deckWords(value)) {
    const std::optional<int> count = parseWhole(word, 0, kMaxCount);
    if (!count) {
      const std::string quoted = quote(word);
      return text::Message{"invalid card count " + quoted +
                               " in --deck: each count is a whole number from 0 to " + n(kMaxCount),
                           "--deck の枚数 " + quoted + " は使えません：枚数は0から" + n(kMaxCount) +
                               "までの整数です"};
    }
    counts.push_back(*count);
  }
  if (counts.size() != 4) {
    return text::Message{
        "--deck takes four counts, high-level monsters, low-level monsters, "
        "spells and traps, such as 4,12,14,10",
        "--deck には上級モンスター、下級モンスター、魔法、罠の4つの枚数を "
        "4,12,14,10 のように書きます"};
  }
  deck = {counts[0], counts[1], counts[2], counts[3]};
  if (deck.size() < kMinDeckCards || deck.size() > kMaxDeckCards) {
    return text::Message{"a deck of " + n(deck.size()) + " cards: a deck holds " +
                             n(kMinDeckCards) + " to " + n(kMaxDeckCards),
                         n(deck.size()) + "枚のデッキ：デッキは" + n(kMinDeckCards) + "枚から" +
                             n(kMaxDeckCards) + "枚です"};
  }
  return std::nullopt;
}

// The hand sizes of a list such as "5,7-9", or nothing.
std::optional<std::vector<int>> parseHandSizes(std::string_view value) {
  std::vector<int> sizes;
  for (std::size_t at = 0;;) {
    const std::size_t comma = std::min(value.find(',', at), value.size());
    const std::string_view item = value.substr(at, comma - at);
    const std::size_t dash = item.find('-');
    const std::optional<int> first = parseWhole(item.substr(0, dash), 1, kLargestHand);
    std::optional<int> last = first;
    if (dash != std::string_view::npos) last = parseWhole(item.substr(dash + 1), 1, kLargestHand);
    if (!first || !last || *last < *first) return std::nullopt;
    for (int size = *first; size <= *last; ++size) sizes.push_back(size);
    if (comma == value.size()) return sizes;
    at = comma + 1;
  }
}

}  // namespace

// In English and ASCII, like the usage of most Unix tools: ASCII reads the same on every
// terminal and console.
std::string usage() {
  // clang-format off
  return "Usage: zanberg [-u | --cp932]\n"
         "  or:  zanberg --deck H,L,S,T... [--hand LIST] [--format F] [-u | --cp932]\n"
         "  or:  zanberg --deck H,L,S,T... [--group NAME=COUNT@KIND...]\n"
         "               --when CONDITION... [--hand LIST] [--format F] [-u | --cp932]\n"
         "  or:  zanberg --help [--format json] | --version\n"
         "Tells how often the opening hand of a " + n(kMinDeckCards) + " to " +
             n(kMaxDeckCards) + " card deck takes certain forms.\n"
         "Without --deck it runs the dialogue, in Japanese: choose from the title menu,\n"
         "type the deck's numbers of high-level monsters, low-level monsters, spells and\n"
         "traps, and read the odds of the " + n(kHandSize) + "-card opening hand.\n"
         "\n"
         "  -u, --utf-8        write the dialogue, or the text table, in UTF-8\n"
         "      --cp932        write them in Shift_JIS (CP932)\n"
         "  -h, --help         show this help and exit; with --format json, the kinds\n"
         "                     and the limits of the tables instead, as JSON\n"
         "      --version      show the version and exit\n"
         "      --deck H,L,S,T write every result of this deck instead of the\n"
         "                     dialogue: the six summary results and every split of\n"
         "                     the hand into monsters, spells and traps, each with its\n"
         "                     hands, percentage and once-in figure; the counts are\n"
         "                     whole numbers from 0 to " + n(kMaxCount) + ", " +
             n(kMinDeckCards) + " to " + n(kMaxDeckCards) + " cards in all,\n"
         "                     separated by commas or blanks; again for another deck\n"
         "      --hand LIST    cards in the hand, 1 to " + n(kLargestHand) + " (default " +
             n(kHandSize) + "; 6 going second),\n"
         "                     or a list of them and of ranges, such as 5,6 or 1-" +
             n(kLargestHand) + ":\n"
         "                     a table for each\n"
         "      --format F     text (a table in Japanese, the default), csv or json\n"
         "      --group NAME=COUNT@KIND\n"
         "                     COUNT cards of the kind KIND (high_level, low_level,\n"
         "                     spells or traps) are the group NAME, counted apart;\n"
         "                     NAME is a letter, then letters, digits or _, at most\n"
         "                     " + n(static_cast<int>(kMaxNameLength)) + "; at most " +
             n(kMaxGroups) + " groups\n"
         "      --when CONDITION\n"
         "                     a row of the hands that meet the condition, in place\n"
         "                     of the standard results; again for another row\n"
         "\n"
         "A condition compares a sum of names with a count from 0 to " + n(kMaxCount) + " by >=,\n"
         "<=, =, !=, > or <, and joins comparisons with ! or not, & or and, | or or,\n"
         "and brackets; not binds tightest, then and. A name is a group, a kind (its\n"
         "groups included) or monsters (high_level and low_level); no sum counts a\n"
         "card twice. A condition holds at most " + n(static_cast<int>(kMaxConditionLength)) +
             " characters and " + n(kMaxComparisons) + " comparisons.\n"
         "\n"
         "Example, going first and second with 4,12,14,10, as one CSV:\n"
         "  zanberg --deck 4,12,14,10 --hand 5,6 --format csv\n"
         "and with 3 starters A among the low-level monsters and 2 searchers B among\n"
         "the spells: A or B, and A or B with a trap:\n"
         "  zanberg --deck 4,12,14,10 --group A=3@low_level --group B=2@spells \\\n"
         "    --when 'A>=1 | B>=1' --when '(A>=1 | B>=1) & traps>=1' \\\n"
         "    --hand 5,6 --format csv\n"
         "\n"
         "A terminal is given UTF-8, or Shift_JIS (CP932) when the character set of its\n"
         "locale is Shift_JIS; files and pipes are given CP932. A Windows console shows\n"
         "characters either way. The end of the input (Ctrl-D on a terminal, Ctrl-Z then\n"
         "Enter on Windows) ends the dialogue at any prompt. Error lines are Japanese\n"
         "when the first of LC_ALL, LC_MESSAGES and LANG that is set begins with ja.\n"
         "\n"
         "Exit status: 0 when the dialogue ends or the tables, the help or the version\n"
         "are written, 1 when reading or writing failed, 2 for a bad command line.\n";
  // clang-format on
}

std::string versionLine() { return std::string("zanberg ") + std::string(kVersion) + "\n"; }

namespace {

// One option as the command line gives it: its name ("--deck", "-u"), and the value of an
// option that takes one.
struct GivenOption {
  std::string name;
  std::string_view value;
};

bool takesValue(std::string_view name) {
  return name == "--deck" || name == "--hand" || name == "--format" || name == "--group" ||
         name == "--when";
}

// The first step: the words of the command line as options, each with its value, after "=" or
// as the next word, and grouped short options one by one, each handed to each in turn. A word
// that is no option, after "--" or not beginning with "-", is a fault, and so is an option
// that lacks its value; the first fault, of a word or of each, ends the reading.
template <typename Each>
std::optional<text::Message> splitOptions(std::span<const char* const> arguments, Each each) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      return text::Message{"unexpected argument " + quote(word), "余分な引数 " + quote(word)};
    }
    const std::string_view name = word.substr(0, word.find('='));
    std::optional<text::Message> fault;
    if (takesValue(name)) {
      if (name.size() < word.size()) {
        fault = each(GivenOption{std::string(name), word.substr(name.size() + 1)});
      } else if (i + 1 < arguments.size()) {
        fault = each(GivenOption{std::string(name), arguments[++i]});
      } else {
        return text::Message{"option " + quote(name) + " needs a value",
                             "オプション " + quote(name) + " には値が要ります"};
      }
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word.starts_with("--")) {
      fault = each(GivenOption{std::string(word), {}});
    } else {
      for (std::size_t letter = 1; letter < word.size() && !fault; ++letter) {
        std::string name = "-";
        name += word[letter];
        fault = each(GivenOption{std::move(name), {}});
      }
    }
    if (fault) return fault;
  }
  return std::nullopt;
}

// What the options ask for, as the second step reads them.
struct Reading {
  Options options;
  bool help = false;
  bool version = false;
  bool hand = false;                         // --hand given
  bool format = false;                       // --format given
  std::vector<std::string_view> conditions;  // read once every group is known
};

// The second step: one option into reading, its value read; an unknown option, a bad value, and
// --hand, --format or one group too many given again, are faults.
std::optional<text::Message> readOption(const GivenOption& option, Reading& reading) {
  const std::string& name = option.name;
  const std::string_view value = option.value;
  TableRequest& table = reading.options.table;
  if (name == "--deck") {
    WholeDeck deck;
    if (auto fault = parseDeck(value, deck)) return fault;
    table.decks.push_back(deck);
  } else if (name == "--group") {
    if (table.groups.size() == kMaxGroups) {
      return text::Message{"more than " + n(kMaxGroups) + " groups",
                           "グループが" + n(kMaxGroups) + "個を超えています"};
    }
    NamedGroup group;
    if (auto fault = parseGroup(value, table.groups, group)) return fault;
    table.groups.push_back(group);
  } else if (name == "--when") {
    reading.conditions.push_back(value);
  } else if (name == "--hand" || name == "--format") {
    bool& given = name == "--hand" ? reading.hand : reading.format;
    if (given) {
      return text::Message{"option " + quote(name) + " given twice",
                           "オプション " + quote(name) + " が2回あります"};
    }
    given = true;
    if (name == "--hand") {
      const std::optional<std::vector<int>> sizes = parseHandSizes(value);
      if (!sizes) {
        return text::Message{
            "invalid hand size " + quote(value) + ": a whole number from 1 to " + n(kLargestHand) +
                ", or a list of them and rising ranges, such as 5,7-9",
            "手札の枚数 " + quote(value) + " は使えません：1から" + n(kLargestHand) +
                "までの整数か、5,7-9 のようにその並びと上りの範囲を書きます"};
      }
      table.handSizes = *sizes;
    } else if (value == "text" || value == "csv" || value == "json") {
      table.format = value == "text"  ? TableFormat::text
                     : value == "csv" ? TableFormat::csv
                                      : TableFormat::json;
    } else {
      return text::Message{"unknown format " + quote(value) + ": text, csv or json",
                           "知らない形式 " + quote(value) + "：text、csv、json のどれかです"};
    }
  } else if (name == "--utf-8" || name == "-u") {
    reading.options.encoding = text::Encoding::utf8;
  } else if (name == "--cp932") {
    reading.options.encoding = text::Encoding::cp932;
  } else if (name == "--help" || name == "-h") {
    reading.help = true;
  } else if (name == "--version") {
    reading.version = true;
  } else {
    return text::Message{"unknown option " + quote(name), "知らないオプション " + quote(name)};
  }
  return std::nullopt;
}

// The third step: what no single option shows: --hand, --format and --when need --deck,
// --group needs --when, the groups fit in every deck.
std::optional<text::Message> checkTogether(const Reading& reading) {
  const TableRequest& table = reading.options.table;
  const bool describing = reading.help && reading.format && !reading.hand &&
                          table.format == TableFormat::json && table.decks.empty();
  if ((reading.hand || reading.format) && table.decks.empty() && !describing) {
    const std::string option = reading.hand ? "--hand" : "--format";
    return text::Message{option + " needs --deck", option + " には --deck が要ります"};
  }
  if (!table.groups.empty() && reading.conditions.empty()) {
    return text::Message{"--group needs --when", "--group には --when が要ります"};
  }
  if (!reading.conditions.empty() && table.decks.empty()) {
    return text::Message{"--when needs --deck", "--when には --deck が要ります"};
  }
  for (const WholeDeck& deck : table.decks) {
    if (auto fault = checkGroupsFit(deck, table.groups)) return fault;
  }
  return std::nullopt;
}

}  // namespace

Options parseOptions(std::span<const char* const> arguments) {
  Reading reading;
  Options& options = reading.options;
  const auto refuse = [&](const text::Message& fault) {
    options.action = Options::Action::refuse;
    options.error = seeHelp(fault);
    return options;
  };
  const auto read = [&](const GivenOption& option) { return readOption(option, reading); };
  if (const auto fault = splitOptions(arguments, read)) return refuse(*fault);
  if (const auto fault = checkTogether(reading)) return refuse(*fault);
  // The last step: the conditions, over the groups, whose faults quote the condition and need
  // no pointer to the usage.
  for (const std::string_view value : reading.conditions) {
    NamedCondition condition;
    if (const auto fault = parseCondition(value, options.table.groups, condition)) {
      options.action = Options::Action::refuse;
      options.error = *fault;
      return options;
    }
    options.table.conditions.push_back(std::move(condition));
  }
  // Help wins over the version, the version over the table, the table over the dialogue.
  if (reading.help) {
    options.action = reading.format && options.table.decks.empty() ? Options::Action::describe
                                                                   : Options::Action::help;
  } else if (reading.version) {
    options.action = Options::Action::version;
  } else if (!options.table.decks.empty()) {
    options.action = Options::Action::table;
  }
  return options;
}

}  // namespace zanberg
