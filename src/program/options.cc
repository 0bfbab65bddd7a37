#include "program/options.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "odds/deck.h"
#include "odds/hands.h"
#include "query/deck_list.h"
#include "query/query.h"
#include "query/words.h"
#include "table/combinations.h"
#include "version.h"

namespace zanberg {

namespace {

using text::decimal;
using text::quote;

text::Message seeHelp(const text::Message& fault) {
  return {fault.english + " (see 'zanberg --help')", fault.japanese + "（zanberg --help を参照）"};
}

// The formats' names, between each two `between` and before the last `beforeLast`: "text, csv,
// json or jsonl".
std::string formatNames(std::string_view between, std::string_view beforeLast) {
  std::string names;
  for (std::size_t i = 0; i < std::size(kTableFormats); ++i) {
    if (i > 0) names += i + 1 == std::size(kTableFormats) ? beforeLast : between;
    names += kTableFormats[i].name;
  }
  return names;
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

// The deck of value (full-width forms read as ASCII), or the fault that it has. A deck with a
// range is any size here: each of its combinations is measured on its own.
std::optional<ValueFault> parseDeck(std::string_view value, DeckRanges& deck) {
  const Folded folded = foldWidth(value);
  std::vector<CountRange> counts;
  for (const std::string_view word : deckWords(folded.text)) {
    const std::optional<CountRange> count = parseCount(word, kMaxDeckCards);
    if (!count) {
      const auto from = static_cast<std::size_t>(word.data() - folded.text.data());
      const std::size_t start = folded.origin[from];
      const std::string quoted =
          quote(value.substr(start, folded.origin[from + word.size()] - start));
      if (meantAsRange(word)) return rangeFault("--deck", quoted, folded.column[from]);
      return countFault("--deck", quoted, folded.column[from]);
    }
    counts.push_back(*count);
  }
  if (counts.size() != kCardKinds) {
    return ValueFault{{"--deck takes four counts, high-level monsters, low-level monsters, "
                       "spells and traps, such as 4,12,14,10",
                       "--deck には上級モンスター、下級モンスター、魔法、罠の4つの枚数を "
                       "4,12,14,10 のように書きます"},
                      {"four counts: high-level monsters, low-level monsters, spells and traps",
                       "上級モンスター、下級モンスター、魔法、罠の4つの枚数を書きます"},
                      std::nullopt};
  }
  std::copy(counts.begin(), counts.end(), deck.counts.begin());
  const int size = deck.lowest().size();
  if (!deck.hasRange() && (size < kMinDeckCards || size > kMaxDeckCards)) {
    return ValueFault{{"a deck of " + decimal(size) + " cards: a deck holds " +
                           decimal(kMinDeckCards) + " to " + decimal(kMaxDeckCards),
                       decimal(size) + "枚のデッキ：デッキは" + decimal(kMinDeckCards) + "枚から" +
                           decimal(kMaxDeckCards) + "枚です"},
                      {"a deck holds " + decimal(kMinDeckCards) + " to " + decimal(kMaxDeckCards) +
                           " cards (this one " + decimal(size) + ")",
                       "デッキは" + decimal(kMinDeckCards) + "枚から" + decimal(kMaxDeckCards) +
                           "枚です（今は" + decimal(size) + "枚）"},
                      std::nullopt};
  }
  return std::nullopt;
}

// The hand sizes of a list such as "5,7-9" (full-width forms read as ASCII), or nothing.
std::optional<std::vector<int>> parseHandSizes(std::string_view given) {
  const Folded folded = foldWidth(given);
  const std::string_view value = folded.text;
  std::vector<int> sizes;
  for (std::size_t at = 0;;) {
    const std::size_t comma = std::min(value.find(',', at), value.size());
    const std::string_view item = value.substr(at, comma - at);
    const std::size_t dash = item.find('-');
    const std::optional<int> first = parseWhole(item.substr(0, dash), kMinHandCards, kMaxHandCards);
    std::optional<int> last = first;
    if (dash != std::string_view::npos)
      last = parseWhole(item.substr(dash + 1), kMinHandCards, kMaxHandCards);
    if (!first || !last || *last < *first) return std::nullopt;
    for (int size = *first; size <= *last; ++size) sizes.push_back(size);
    if (comma == value.size()) return sizes;
    at = comma + 1;
  }
}

// The formats as the usage names them, each with what it writes, wrapped within 79 columns after
// the usage's indent of 21.
std::string formatsUsage() {
  std::string words;
  for (std::size_t i = 0; i < std::size(kTableFormats); ++i) {
    if (i > 0) words += i + 1 == std::size(kTableFormats) ? " or " : ", ";
    words += kTableFormats[i].name;
    if (!kTableFormats[i].about.empty()) words += " (" + std::string(kTableFormats[i].about) + ")";
  }
  constexpr std::size_t kIndent = 21;
  constexpr std::size_t kWidth = 79;
  std::string out;
  std::size_t column = kIndent;
  for (std::size_t at = 0; at < words.size();) {
    const std::size_t end = std::min(words.find(' ', at), words.size());
    const std::string_view word = std::string_view(words).substr(at, end - at);
    if (column > kIndent && column + 1 + word.size() > kWidth) {
      out += "\n" + std::string(kIndent, ' ');
      column = kIndent;
    } else if (column > kIndent) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    at = end + 1;
  }
  return out + "\n";
}

}  // namespace

// In English and ASCII, like the usage of most Unix tools: ASCII reads the same on every
// terminal and console.
std::string usage() {
  // clang-format off
  return "Usage: zanberg [-u | --cp932]\n"
         "  or:  zanberg --deck H,L,S,T... [--hand LIST] [--format F] [-u | --cp932]\n"
         "  or:  zanberg --deck H,L,S,T... [--group NAME=COUNT@KIND...]\n"
         "               [--role NAME=MEMBER,...] --when CONDITION... [--hand LIST]\n"
         "               [--format F] [-u | --cp932]\n"
         "  or:  zanberg --list FILE [--role ...] --when CONDITION... [--tally SUM...]\n"
         "  or:  zanberg --help [--format json] | --version\n"
         "Tells how often the opening hand of a " + decimal(kMinDeckCards) + " to " +
             decimal(kMaxDeckCards) + " card deck takes certain forms.\n"
         "Without --deck it runs the dialogue, in Japanese: choose from the title menu,\n"
         "type the deck's numbers of high-level monsters, low-level monsters, spells and\n"
         "traps, and read the odds of the " + decimal(kHandSize) + "-card opening hand.\n"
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
         "                     whole numbers from 0 to " + decimal(kMaxDeckCards) + ", " +
             decimal(kMinDeckCards) + " to " + decimal(kMaxDeckCards) + " cards in all,\n"
         "                     separated by commas or blanks; again for another deck\n"
         "                     (a count may be a range, see below)\n"
         "      --hand LIST    cards in the hand, " + decimal(kMinHandCards) + " to " + decimal(kMaxHandCards) + " (default " +
             decimal(kHandSize) + "; " + decimal(kSecondHandSize) + " going second),\n"
         "                     or a list of them and of ranges, such as 5,6 or 1-" +
             decimal(kMaxHandCards) + ":\n"
         "                     a table for each\n"
         "      --format F     " + formatsUsage() +
         "      --group NAME=COUNT@KIND\n"
         "                     COUNT cards of the kind KIND (high_level, low_level,\n"
         "                     spells or traps) are the group NAME, counted apart\n"
         "                     (COUNT may be a range, see below);\n"
         "                     NAME is a letter of any script that Shift_JIS writes\n"
         "                     (kana and kanji too), then letters, digits, _ or the\n"
         "                     middle dot (U+30FB), at most " + std::to_string(kMaxNameLength) +
             "; at most " + decimal(kMaxGroups) + " groups\n"
         "      --role NAME=MEMBER,MEMBER,...\n"
         "                     the role NAME counts the cards of its members, groups\n"
         "                     or kinds, each card once; roles may share members;\n"
         "                     NAME as a group's; at most " + decimal(kMaxRoles) + " roles\n"
         "      --when CONDITION\n"
         "                     a row of the hands that meet the condition, in place\n"
         "                     of the standard results; again for another row\n"
         "      --tally SUM    the hands of every value of the sum, and its mean\n"
         "      --list FILE    the deck as a list, in place of --deck and --group\n"
         "                     (- for standard input): a card a line, COUNT NAME @KIND\n"
         "                     ROLE..., such as 3 Steel Scout @low_level starter; a\n"
         "                     line without a NAME counts cards only as their kind; in\n"
         "                     UTF-8 or Shift_JIS; a name that is not one word is\n"
         "                     written in Japanese corner brackets in a condition\n"
         "\n"
         "A condition compares two sums by >=, <=, =, !=, > or <, and joins comparisons\n"
         "with ! or not, & or and, | or or, and brackets; not binds tightest, then and.\n"
         "A sum adds names, counts from 0 to " + decimal(kMaxDeckCards) + " and distinct(NAME,...), a name or a\n"
         "distinct with a weight from 1 to " + decimal(kMaxWeight) + " if wished (2*A); one side names a card.\n"
         "A name is a group, a role, a kind (its groups included) or monsters (high_level\n"
         "and low_level). A sum counts each card of the hand once, at the highest weight\n"
         "of its names that hold it; distinct counts the groups named (a role standing\n"
         "for its groups) of which the hand holds a card. apart(NEED,...), each NEED a\n"
         "sum of names >= or > a count, at most " + decimal(kMaxNeeds) + " of them, holds when the hand's cards\n"
         "can be shared out so that each need has cards of its own; each set of its\n"
         "needs counts as a comparison. A condition holds at most " + std::to_string(kMaxConditionLength) + " characters\n"
         "and " + decimal(kMaxComparisons) + " comparisons; a count that would take more than " + std::to_string(kMaxCountWork) + " steps\n"
         "(about a fifth of a second) is refused. The kinds have Japanese names too, and\n"
         "the words Japanese twins; full-width forms read as their ASCII twins (see the\n"
         "manual page). The arguments are read in the locale's character set, Shift_JIS\n"
         "or UTF-8. With --format json a fault is one line of JSON on standard error.\n"
         "\n"
         "A count of --deck or --group may be a rising range LOW-HIGH, such as 1-3: the\n"
         "tables are then written for every combination of the ranges' values, the range\n"
         "given first varying slowest, at most " + std::to_string(kMaxCombinations) +
             " combinations in one run. A group's\n"
         "range takes its cards from the rest of its kind, so the deck stays the same.\n"
         "A combination that is no deck (not " + decimal(kMinDeckCards) + " to " + decimal(kMaxDeckCards) +
             " cards, or groups that do not fit)\n"
         "is left out, in the text with a line saying so; the text ends with a summary\n"
         "of each condition (or summary result): its percentage for each combination\n"
         "and hand size.\n"
         "\n"
         "Example, going first and second with 4,12,14,10, as one CSV:\n"
         "  zanberg --deck 4,12,14,10 --hand 5,6 --format csv\n"
         "and with 3 starters A among the low-level monsters and 2 searchers B among\n"
         "the spells: A or B, and A or B with a trap:\n"
         "  zanberg --deck 4,12,14,10 --group A=3@low_level --group B=2@spells \\\n"
         "    --when 'A>=1 | B>=1' --when '(A>=1 | B>=1) & traps>=1' \\\n"
         "    --hand 5,6 --format csv\n"
         "and the same with 1, 2 or 3 starters:\n"
         "  zanberg --deck 4,12,14,10 --group A=1-3@low_level --group B=2@spells \\\n"
         "    --when 'A>=1 | B>=1' --hand 5,6\n"
         "and a starter with a different extender, B being both, and two different\n"
         "interruptions:\n"
         "  zanberg --deck 4,12,14,10 --group A=3@low_level --group B=2@low_level \\\n"
         "    --group C=3@spells --group D=3@traps --group E=3@traps --group F=2@traps \\\n"
         "    --role starter=A,B --role extender=B,C --role interruption=D,E,F \\\n"
         "    --when 'apart(starter>=1, extender>=1)' \\\n"
         "    --when 'distinct(interruption)>=2' --hand 5,6\n"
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

bool takesValue(std::string_view option) {
  return option == "--deck" || option == "--hand" || option == "--format" || option == "--group" ||
         option == "--role" || option == "--when" || option == "--tally" || option == "--list";
}

namespace {

// One option as the command line gives it: its name ("--deck", "-u"), and the value of an
// option that takes one.
struct GivenOption {
  std::string name;
  std::string_view value;
};

// A fault of the command line with no option of its own.
CommandLineFault lineFault(const text::Message& fault, const text::Message& problem) {
  return {seeHelp(fault), problem, std::nullopt, 0, std::nullopt, std::nullopt};
}

// The first step: the words of the command line as options, each with its value, after "=" or
// as the next word, and grouped short options one by one, each handed to each in turn. A word
// that is no option, after "--" or not beginning with "-", is a fault, and so is an option
// that lacks its value; the first fault, of a word or of each, ends the reading.
template <typename Each>
std::optional<CommandLineFault> splitOptions(std::span<const std::string> arguments, Each each) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      return lineFault({"unexpected argument " + quote(word), "余分な引数 " + quote(word)},
                       {"an argument that is no option", "オプションではない引数です"});
    }
    const std::string_view name = word.substr(0, word.find('='));
    std::optional<CommandLineFault> fault;
    if (takesValue(name)) {
      if (name.size() < word.size()) {
        fault = each(GivenOption{std::string(name), word.substr(name.size() + 1)});
      } else if (i + 1 < arguments.size()) {
        fault = each(GivenOption{std::string(name), arguments[++i]});
      } else {
        CommandLineFault missing = lineFault({"option " + quote(name) + " needs a value",
                                              "オプション " + quote(name) + " には値が要ります"},
                                             {"a value is needed", "値が要ります"});
        missing.option = std::string(name);
        return missing;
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
  std::size_t decks = 0;  // the values given of each option of the table
  std::size_t hands = 0;
  std::size_t formats = 0;
  std::size_t groups = 0;
  std::vector<std::string_view> roles;       // read once every group is known
  std::vector<std::string_view> conditions;  // read once every group and role is known
  std::vector<std::string_view> tallies;     // as the conditions
  std::size_t lists = 0;
  std::string_view list;  // the path of --list
};

// The second step: one option into reading, its value read; an unknown option, a bad value, and
// --hand, --format or one group too many given again, are faults.
std::optional<CommandLineFault> readOption(const GivenOption& option, Reading& reading) {
  const std::string& name = option.name;
  const std::string_view value = option.value;
  TableRequest& table = reading.options.table;
  // A fault of this option's value, the index-th given.
  const auto valueFault = [&](std::size_t index, const ValueFault& fault) {
    return CommandLineFault{seeHelp(fault.line), fault.problem, name, index,
                            std::string(value),  fault.column};
  };
  if (name == "--deck") {
    DeckRanges deck;
    if (const auto fault = parseDeck(value, deck)) return valueFault(++reading.decks, *fault);
    ++reading.decks;
    deck.groupsBefore = table.groups.size();
    table.decks.push_back(deck);
  } else if (name == "--group") {
    ++reading.groups;
    if (table.groups.size() == kMaxGroups) {
      return valueFault(reading.groups, {{"more than " + decimal(kMaxGroups) + " groups",
                                          "グループが" + decimal(kMaxGroups) + "個を超えています"},
                                         {"at most " + decimal(kMaxGroups) + " groups",
                                          "グループは" + decimal(kMaxGroups) + "個までです"},
                                         std::nullopt});
    }
    NamedGroup group;
    if (const auto fault = parseGroup(value, table.groups, group)) {
      return valueFault(reading.groups, *fault);
    }
    table.groups.push_back(group);
  } else if (name == "--role") {
    if (reading.roles.size() == kMaxRoles) {
      return valueFault(reading.roles.size() + 1,
                        {{"more than " + decimal(kMaxRoles) + " roles",
                          "役割が" + decimal(kMaxRoles) + "個を超えています"},
                         {"at most " + decimal(kMaxRoles) + " roles",
                          "役割は" + decimal(kMaxRoles) + "個までです"},
                         std::nullopt});
    }
    reading.roles.push_back(value);
  } else if (name == "--when") {
    reading.conditions.push_back(value);
  } else if (name == "--tally") {
    reading.tallies.push_back(value);
  } else if (name == "--list") {
    if (++reading.lists > 1) {
      return valueFault(reading.lists,
                        {{"option '--list' given twice", "オプション '--list' が2回あります"},
                         {"given twice", "2回あります"},
                         std::nullopt});
    }
    reading.list = value;
  } else if (name == "--hand" || name == "--format") {
    std::size_t& given = name == "--hand" ? reading.hands : reading.formats;
    if (++given > 1) {
      return valueFault(given, {{"option " + quote(name) + " given twice",
                                 "オプション " + quote(name) + " が2回あります"},
                                {"given twice", "2回あります"},
                                std::nullopt});
    }
    if (name == "--hand") {
      const std::optional<std::vector<int>> sizes = parseHandSizes(value);
      if (!sizes) {
        const std::string list = "a whole number from " + decimal(kMinHandCards) + " to " +
                                 decimal(kMaxHandCards) +
                                 ", or a list of them and rising ranges, such as 5,7-9";
        const std::string japaneseList =
            decimal(kMinHandCards) + "から" + decimal(kMaxHandCards) +
            "までの整数か、5,7-9 のようにその並びと上りの範囲を書きます";
        return valueFault(1, {{"invalid hand size " + quote(value) + ": " + list,
                               "手札の枚数 " + quote(value) + " は使えません：" + japaneseList},
                              {list, japaneseList},
                              std::nullopt});
      }
      table.handSizes = *sizes;
    } else if (const TableFormatName* format = findTableFormat(value)) {
      table.format = format->format;
    } else {
      const text::Message formats{formatNames(", ", " or "),
                                  formatNames("、", "、") + " のどれかです"};
      return valueFault(1, {{"unknown format " + quote(value) + ": " + formats.english,
                             "知らない形式 " + quote(value) + "：" + formats.japanese},
                            formats,
                            1});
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
    return lineFault({"unknown option " + quote(name), "知らないオプション " + quote(name)},
                     {"an unknown option", "知らないオプションです"});
  }
  return std::nullopt;
}

// A fault of a deck list, GNU style: "deck.txt:3:7: ...".
CommandLineFault listFault(std::string_view path, const ListFault& fault) {
  std::string at(path);
  if (fault.line > 0) at += ":" + decimal(fault.line);
  if (fault.column > 0) at += ":" + decimal(fault.column);
  at += ": ";
  CommandLineFault out;
  out.line = {at + fault.problem.english, at + fault.problem.japanese};
  out.problem = fault.problem;
  out.option = "--list";
  out.index = 1;
  out.value = std::string(path);
  if (fault.column > 0) out.column = fault.column;
  out.file = std::string(path);
  out.fileLine = fault.line;
  return out;
}

// The third step: what no single option shows: --hand, --format and --when need --deck,
// --group needs --when, the groups fit in every deck or, with ranges, the combinations are at
// most kMaxCombinations and some of them is a deck.
std::optional<CommandLineFault> checkTogether(const Reading& reading) {
  const TableRequest& table = reading.options.table;
  const bool describing = reading.help && reading.formats > 0 && tableFormat(table.format).json;
  if ((reading.hands > 0 || reading.formats > 0) && table.decks.empty() && !describing) {
    const std::string option = reading.hands > 0 ? "--hand" : "--format";
    return lineFault({option + " needs --deck", option + " には --deck が要ります"},
                     {option + " needs --deck", option + " には --deck が要ります"});
  }
  const bool asked = !reading.conditions.empty() || !reading.tallies.empty();
  if (reading.groups > 0 && !asked) {
    return lineFault(
        {"--group needs --when", "--group には --when が要ります"},
        {"a group needs a condition (--when)", "グループには条件（--when）が要ります"});
  }
  if (!reading.roles.empty() && !asked) {
    return lineFault({"--role needs --when or --tally", "--role には --when か --tally が要ります"},
                     {"a role needs a condition (--when) or a tally (--tally)",
                      "役割には条件（--when）か集計（--tally）が要ります"});
  }
  if (!reading.conditions.empty() && table.decks.empty()) {
    return lineFault({"--when needs --deck", "--when には --deck が要ります"},
                     {"a condition needs a deck (--deck)", "条件にはデッキ（--deck）が要ります"});
  }
  if (!reading.tallies.empty() && table.decks.empty()) {
    return lineFault({"--tally needs --deck", "--tally には --deck が要ります"},
                     {"a tally needs a deck (--deck)", "集計にはデッキ（--deck）が要ります"});
  }
  // Every deck is at least one combination, each of its ranges' values one more.
  if (countCombinations(table.decks, table.groups) > kMaxCombinations) {
    const std::string most = std::to_string(kMaxCombinations);
    if (!table.hasRanges()) {
      return lineFault(
          {"more than " + most + " decks: at most " + most + " in one run",
           "デッキが" + most + "個を超えています：1回に" + most + "個までです"},
          {"at most " + most + " decks in one run", "デッキは1回に" + most + "個までです"});
    }
    return lineFault(
        {"the ranges make more than " + most + " combinations of counts: at most " + most +
             " in one run",
         "範囲の組み合わせが" + most + "通りを超えています：1回に" + most + "通りまでです"},
        {"at most " + most + " combinations of counts in one run",
         "範囲の組み合わせは1回に" + most + "通りまでです"});
  }
  // Without ranges each deck is one deck, which its groups must fit; with them, a combination
  // that is no deck is left out, but some combination must remain.
  if (!table.hasRanges()) {
    for (std::size_t i = 0; i < table.decks.size(); ++i) {
      const WholeDeck deck = table.decks[i].lowest();
      if (const auto fault = checkGroupsFit(deck, table.groups)) {
        return CommandLineFault{seeHelp(fault->line), fault->problem, "--deck", i + 1,
                                countsText(deck),     std::nullopt};
      }
    }
    return std::nullopt;
  }
  const auto isNoDeck = [](const Combination& combination) {
    return leftOut(combination) != LeftOut::none;
  };
  for (const DeckRanges& deck : table.decks) {
    if (!forEachCombination(deck, table.groups, isNoDeck)) return std::nullopt;
  }
  // Every combination is no deck: named by the decks and the groups with ranges.
  std::string ranges;
  for (const DeckRanges& deck : table.decks) ranges += " --deck " + rangesText(deck);
  for (const NamedGroup& group : table.groups) {
    if (group.counts.range) ranges += " --group " + groupText(group);
  }
  const std::string sizes = decimal(kMinDeckCards) + " to " + decimal(kMaxDeckCards);
  const std::string japaneseSizes =
      decimal(kMinDeckCards) + "枚から" + decimal(kMaxDeckCards) + "枚";
  const text::Message problem{
      "no combination of the counts is a deck of " + sizes + " cards that its groups fit",
      "どの組み合わせも、グループの収まる" + japaneseSizes + "のデッキになりません"};
  if (reading.lists > 0) {
    // A list's deck is named by the list, as the player wrote it.
    return listFault(reading.list, {0, 0, problem});
  }
  CommandLineFault fault = lineFault(
      {problem.english + ":" + ranges, problem.japanese + "：" + ranges.substr(1)}, problem);
  if (table.decks.size() == 1) {
    fault.option = "--deck";
    fault.index = 1;
    fault.value = rangesText(table.decks[0]);
  }
  return fault;
}

// Whether the arguments ask for a JSON format, wherever it stands: faults are then JSON.
bool asksForJson(std::span<const std::string> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--") return false;
    std::string_view value;
    if (arguments[i].starts_with("--format=")) {
      value = std::string_view(arguments[i]).substr(9);
    } else if (arguments[i] == "--format" && i + 1 < arguments.size()) {
      value = arguments[i + 1];
    }
    const TableFormatName* format = findTableFormat(value);
    if (format != nullptr && format->json) return true;
  }
  return false;
}

// The deck of the list at path into the table: its counts, its cards as groups and its roles;
// or the fault.
std::optional<CommandLineFault> readList(std::string_view path, const FileReader& readFile,
                                         TableRequest& table) {
  if (!table.decks.empty() || !table.groups.empty()) {
    return lineFault({"--list gives the deck in place of --deck and --group",
                      "--list は --deck と --group の代わりにデッキを与えます"},
                     {"--list, or --deck and --group", "--list か、--deck と --group です"});
  }
  const FileBytes read = readFile(std::string(path));
  if (!read.bytes) {
    CommandLineFault fault = listFault(path, {0, 0, {read.error, read.error}});
    fault.status = 1;
    return fault;
  }
  DeckList list;
  if (const auto fault = parseDeckList(*read.bytes, list)) return listFault(path, *fault);
  DeckRanges deck;
  std::copy(list.counts.begin(), list.counts.end(), deck.counts.begin());
  deck.grows = list.grows;
  const int size = deck.lowest().size();
  const bool ranges =
      deck.hasRange() || std::any_of(list.groups.begin(), list.groups.end(),
                                     [](const NamedGroup& g) { return g.counts.range; });
  if (!ranges && (size < kMinDeckCards || size > kMaxDeckCards)) {
    return listFault(path, {0,
                            0,
                            {"a deck of " + decimal(size) + " cards: a deck holds " +
                                 decimal(kMinDeckCards) + " to " + decimal(kMaxDeckCards),
                             decimal(size) + "枚のデッキ：デッキは" + decimal(kMinDeckCards) +
                                 "枚から" + decimal(kMaxDeckCards) + "枚です"}});
  }
  table.decks.push_back(deck);
  table.groups = std::move(list.groups);
  table.roles = std::move(list.roles);
  return std::nullopt;
}

}  // namespace

Options parseOptions(std::span<const std::string> arguments) {
  return parseOptions(arguments, [](const std::string&) {
    return FileBytes{std::nullopt, "no file is read here"};
  });
}

Options parseOptions(std::span<const std::string> arguments, const FileReader& readFile) {
  Reading reading;
  Options& options = reading.options;
  options.jsonFaults = asksForJson(arguments);
  const auto refuse = [&](CommandLineFault fault) {
    options.action = Options::Action::refuse;
    options.error = std::move(fault);
    return options;
  };
  const auto read = [&](const GivenOption& option) { return readOption(option, reading); };
  if (auto fault = splitOptions(arguments, read)) return refuse(std::move(*fault));
  if (reading.lists > 0) {
    if (auto fault = readList(reading.list, readFile, options.table)) {
      return refuse(std::move(*fault));
    }
  }
  if (auto fault = checkTogether(reading)) return refuse(std::move(*fault));
  // The last step: the roles, over the groups, then the conditions, over both, whose faults
  // quote the condition and need no pointer to the usage.
  for (std::size_t i = 0; i < reading.roles.size(); ++i) {
    const std::string_view value = reading.roles[i];
    NamedRole role;
    if (const auto fault = parseRole(value, options.table.groups, options.table.roles, role)) {
      return refuse({seeHelp(fault->line), fault->problem, "--role", i + 1, std::string(value),
                     fault->column});
    }
    options.table.roles.push_back(std::move(role));
  }
  for (std::size_t i = 0; i < reading.conditions.size(); ++i) {
    const std::string_view value = reading.conditions[i];
    NamedCondition condition;
    if (const auto fault =
            parseCondition(value, options.table.groups, options.table.roles, condition)) {
      return refuse(
          {fault->line, fault->problem, "--when", i + 1, std::string(value), fault->column});
    }
    options.table.conditions.push_back(std::move(condition));
  }
  for (std::size_t i = 0; i < reading.tallies.size(); ++i) {
    const std::string_view value = reading.tallies[i];
    NamedTally tally;
    if (const auto fault = parseTally(value, options.table.groups, options.table.roles, tally)) {
      return refuse(
          {fault->line, fault->problem, "--tally", i + 1, std::string(value), fault->column});
    }
    options.table.tallies.push_back(std::move(tally));
  }
  // Help wins over the version, the version over the table, the table over the dialogue.
  if (reading.help) {
    options.action = reading.formats > 0 && tableFormat(options.table.format).json
                         ? Options::Action::describe
                         : Options::Action::help;
  } else if (reading.version) {
    options.action = Options::Action::version;
  } else if (!options.table.decks.empty()) {
    options.action = Options::Action::table;
  }
  return options;
}

Options parseOptions(std::span<const char* const> arguments) {
  const std::vector<std::string> words(arguments.begin(), arguments.end());
  return parseOptions(std::span<const std::string>(words));
}

}  // namespace zanberg
