#include "program/options.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "odds/deck.h"
#include "odds/hands.h"
#include "query/query.h"
#include "query/whole_number.h"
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

bool isBlank(char c) { return c == ' ' || c == '\t'; }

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
         "  or:  zanberg --help | --version\n"
         "Tells how often the opening hand of a " + n(kMinDeckCards) + " to " +
             n(kMaxDeckCards) + " card deck takes certain forms.\n"
         "Without --deck it runs the dialogue, in Japanese: choose from the title menu,\n"
         "type the deck's numbers of high-level monsters, low-level monsters, spells and\n"
         "traps, and read the odds of the " + n(kHandSize) + "-card opening hand.\n"
         "\n"
         "  -u, --utf-8        write the dialogue, or the text table, in UTF-8\n"
         "      --cp932        write them in Shift_JIS (CP932)\n"
         "  -h, --help         show this help and exit\n"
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

Options parseOptions(std::span<const char* const> arguments) {
  Options options;
  bool help = false;
  bool version = false;
  bool optionsEnded = false;
  bool hand = false;
  bool format = false;
  std::vector<std::string_view> conditions;  // read once every group is known
  const auto refuse = [&](const text::Message& fault) {
    options.action = Options::Action::refuse;
    options.error = seeHelp(fault);
    return options;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      return refuse({"unexpected argument " + quote(word), "余分な引数 " + quote(word)});
    }
    // An option of the table, with its value after "=" or as the next argument.
    const std::string_view name = word.substr(0, word.find('='));
    if (name == "--deck" || name == "--hand" || name == "--format" || name == "--group" ||
        name == "--when") {
      std::string_view value;
      if (name.size() < word.size()) {
        value = word.substr(name.size() + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return refuse({"option " + quote(name) + " needs a value",
                       "オプション " + quote(name) + " には値が要ります"});
      }
      if (name == "--deck") {
        WholeDeck deck;
        if (const auto fault = parseDeck(value, deck)) return refuse(*fault);
        options.table.decks.push_back(deck);
        continue;
      }
      if (name == "--group") {
        if (options.table.groups.size() == kMaxGroups) {
          return refuse({"more than " + n(kMaxGroups) + " groups",
                         "グループが" + n(kMaxGroups) + "個を超えています"});
        }
        NamedGroup group;
        if (const auto fault = parseGroup(value, options.table.groups, group)) {
          return refuse(*fault);
        }
        options.table.groups.push_back(group);
        continue;
      }
      if (name == "--when") {
        conditions.push_back(value);
        continue;
      }
      bool& given = name == "--hand" ? hand : format;
      if (given) {
        return refuse({"option " + quote(name) + " given twice",
                       "オプション " + quote(name) + " が2回あります"});
      }
      given = true;
      if (name == "--hand") {
        const std::optional<std::vector<int>> sizes = parseHandSizes(value);
        if (!sizes) {
          return refuse({"invalid hand size " + quote(value) + ": a whole number from 1 to " +
                             n(kLargestHand) +
                             ", or a list of them and rising ranges, such as 5,7-9",
                         "手札の枚数 " + quote(value) + " は使えません：1から" + n(kLargestHand) +
                             "までの整数か、5,7-9 のようにその並びと上りの範囲を書きます"});
        }
        options.table.handSizes = *sizes;
      } else if (value == "text" || value == "csv" || value == "json") {
        options.table.format = value == "text"  ? TableFormat::text
                               : value == "csv" ? TableFormat::csv
                                                : TableFormat::json;
      } else {
        return refuse({"unknown format " + quote(value) + ": text, csv or json",
                       "知らない形式 " + quote(value) + "：text、csv、json のどれかです"});
      }
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
    } else if (word == "--utf-8") {
      options.encoding = text::Encoding::utf8;
    } else if (word == "--cp932") {
      options.encoding = text::Encoding::cp932;
    } else if (word == "--help") {
      help = true;
    } else if (word == "--version") {
      version = true;
    } else if (word.starts_with("--")) {
      return refuse({"unknown option " + quote(word), "知らないオプション " + quote(word)});
    } else {
      for (const char letter : word.substr(1)) {
        if (letter == 'u') {
          options.encoding = text::Encoding::utf8;
        } else if (letter == 'h') {
          help = true;
        } else {
          const std::string option = quote("-" + std::string(1, letter));
          return refuse({"unknown option " + option, "知らないオプション " + option});
        }
      }
    }
  }
  if ((hand || format) && options.table.decks.empty()) {
    const std::string option = hand ? "--hand" : "--format";
    return refuse({option + " needs --deck", option + " には --deck が要ります"});
  }
  if (!options.table.groups.empty() && conditions.empty()) {
    return refuse({"--group needs --when", "--group には --when が要ります"});
  }
  if (!conditions.empty() && options.table.decks.empty()) {
    return refuse({"--when needs --deck", "--when には --deck が要ります"});
  }
  for (const WholeDeck& deck : options.table.decks) {
    if (const auto fault = checkGroupsFit(deck, options.table.groups)) return refuse(*fault);
  }
  for (const std::string_view value : conditions) {
    NamedCondition condition;
    if (const auto fault = parseCondition(value, options.table.groups, condition)) {
      options.action = Options::Action::refuse;
      options.error = *fault;
      return options;
    }
    options.table.conditions.push_back(std::move(condition));
  }
  if (help) {
    options.action = Options::Action::help;
  } else if (version) {
    options.action = Options::Action::version;
  } else if (!options.table.decks.empty()) {
    options.action = Options::Action::table;
  }
  return options;
}

}  // namespace zanberg
