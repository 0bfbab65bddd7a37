#include "program/options.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "odds/deck.h"
#include "odds/hands.h"
#include "odds/samples.h"
#include "query/deck_list.h"
#include "query/kinds.h"
#include "query/query.h"
#include "query/words.h"
#include "table/combinations.h"

namespace zanberg {

namespace {

using text::decimal;
using text::quote;
using text::quoteJa;

// Adds the pointer to the usage to both languages of the one-line message only; the shorter
// problem text that goes with it in a fault stays without it.
text::Message seeHelp(const text::Message& fault) {
  return {fault.english + " (see 'zanberg --help')", fault.japanese + "（zanberg --help を参照）"};
}

// The Japanese list comma, which separates counts and hand sizes as "," does.
constexpr std::string_view kListComma = "\xE3\x80\x81";  // 、

// The length of the separator at value's start: a comma or a list comma; 0 for none.
std::size_t separatorAt(std::string_view value) {
  if (value.starts_with(',')) return 1;
  return value.starts_with(kListComma) ? kListComma.size() : 0;
}

// The words of a deck's value: counts separated by a comma (or "、"), blanks, or a comma
// between blanks. A comma with nothing before or after it gives an empty word.
std::vector<std::string_view> deckWords(std::string_view value) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < value.size() && isBlank(value[at])) ++at;
  };
  skipBlanks();
  while (true) {
    const std::size_t start = at;
    while (at < value.size() && separatorAt(value.substr(at)) == 0 && !isBlank(value[at])) ++at;
    words.push_back(value.substr(start, at - start));
    skipBlanks();
    if (at == value.size()) break;
    if (const std::size_t separator = separatorAt(value.substr(at)); separator > 0) {
      at += separator;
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
      const std::string_view given = value.substr(start, folded.origin[from + word.size()] - start);
      if (meantAsRange(word)) return rangeFault("--deck", given, folded.column[from]);
      return countFault("--deck", given, folded.column[from]);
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

// The hands of a list such as "5,7-9,5+2" (full-width forms read as ASCII, "、" as ","): hand
// sizes, rising ranges of them, and deals in stages ("5+2", kMaxStages stages at most, of at most
// kMaxHandCards cards in all), each once, in the order first given; or nothing.
std::optional<std::vector<Deal>> parseHands(std::string_view given) {
  const Folded folded = foldWidth(given);
  const std::string_view value = folded.text;
  std::vector<Deal> hands;
  const auto add = [&hands](const Deal& deal) {
    if (std::find(hands.begin(), hands.end(), deal) == hands.end()) hands.push_back(deal);
  };
  for (std::size_t at = 0;;) {
    std::size_t end = at;
    while (end < value.size() && separatorAt(value.substr(end)) == 0) ++end;
    const std::string_view item = value.substr(at, end - at);
    if (item.find('+') != std::string_view::npos) {
      Deal deal;
      for (std::size_t from = 0;;) {
        const std::size_t plus = std::min(item.find('+', from), item.size());
        const std::optional<int> cards =
            parseWhole(item.substr(from, plus - from), kMinHandCards, kMaxHandCards);
        if (!cards || !deal.addStage(*cards) || deal.cards() > kMaxHandCards) return std::nullopt;
        if (plus == item.size()) break;
        from = plus + 1;
      }
      add(deal);
    } else {
      const std::size_t dash = item.find('-');
      const std::optional<int> first =
          parseWhole(item.substr(0, dash), kMinHandCards, kMaxHandCards);
      std::optional<int> last = first;
      if (dash != std::string_view::npos)
        last = parseWhole(item.substr(dash + 1), kMinHandCards, kMaxHandCards);
      if (!first || !last || *last < *first) return std::nullopt;
      for (int size = *first; size <= *last; ++size) add(Deal(size));
    }
    if (end == value.size()) return hands;
    at = end + separatorAt(value.substr(end));
  }
}

// One option as the command line gives it: its name as given ("--deck", "-u"), the row of the
// table (nullptr for an unknown option), the value of an option that takes one, and the
// argument where it stands.
struct GivenOption {
  std::string name;
  const OptionInfo* info;
  std::string_view value;
  std::size_t argument;
};

// A fault of the command line with no option of its own.
CommandLineFault lineFault(const text::Message& fault, const text::Message& problem,
                           std::size_t argument = 0) {
  CommandLineFault out{seeHelp(fault), problem, std::nullopt, 0, std::nullopt, std::nullopt};
  out.argument = argument;
  return out;
}

// A fault at no argument goes after those that have one.
constexpr std::size_t kAtTheEnd = static_cast<std::size_t>(-1);

// The first step: the words of the command line as options, each with its value, after "=" or
// as the next word, and grouped short options one by one, each handed to each in turn. A word
// that is no option, after "--" or not beginning with "-", is a fault, and so is an option
// that lacks its value, each added to faults.
template <typename Each>
void splitOptions(std::span<const std::string> arguments, std::vector<CommandLineFault>& faults,
                  Each each) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      faults.push_back(
          lineFault({"unexpected argument " + quote(word), "余分な引数" + quoteJa(word)},
                    {"an argument that is no option", "オプションではない引数です"}, i));
      continue;
    }
    const std::string_view name = word.substr(0, word.find('='));
    if (takesValue(name)) {
      if (name.size() < word.size()) {
        each(GivenOption{std::string(name), findOption(name), word.substr(name.size() + 1), i});
      } else if (i + 1 < arguments.size()) {
        each(GivenOption{std::string(name), findOption(name), arguments[i + 1], i});
        ++i;
      } else {
        CommandLineFault missing = lineFault({"option " + quote(name) + " needs a value",
                                              "オプション" + quoteJa(name) + "には値が要ります"},
                                             {"a value is needed", "値が要ります"}, i);
        missing.option = std::string(name);
        faults.push_back(std::move(missing));
      }
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word.starts_with("--")) {
      each(GivenOption{std::string(word), findOption(word), {}, i});
    } else {
      for (std::size_t letter = 1; letter < word.size(); ++letter) {
        std::string name = "-";
        name += word[letter];
        const OptionInfo* info = findOption(name);
        each(GivenOption{std::move(name), info, {}, i});
      }
    }
  }
}

// What the options ask for, as the second step reads them; each value of the roles, the
// conditions and the tallies with the argument where it stands.
struct Given {
  std::string_view value;
  std::size_t argument;
};
struct Reading {
  Options options;
  bool help = false;
  bool wholeHelp = false;  // --help, not only -h (the synopsis)
  bool version = false;
  bool describe = false;
  bool check = false;
  std::vector<std::size_t> decks;   // the argument of each --deck given, read or not
  std::vector<std::size_t> deckOf;  // for each deck read, the --deck it is (from 0)
  std::size_t hands = 0;            // the values given of each option of the table
  std::size_t formats = 0;
  std::size_t works = 0;
  std::size_t samples = 0;
  std::size_t seeds = 0;
  std::size_t firstHand = kAtTheEnd;  // the arguments of the first --hand, --format, --group
  std::size_t firstFormat = kAtTheEnd;
  std::size_t firstGroup = kAtTheEnd;
  std::size_t groups = 0;
  // For each group of the table, the --group that gave it (which one, from 1, its value and
  // its argument); nothing for a group that stands for a faulty one.
  struct GivenGroup {
    std::size_t index;
    std::string value;
    std::size_t argument;
  };
  std::vector<std::optional<GivenGroup>> groupsGiven;
  std::size_t rolesGiven = 0;  // the values given of each, the kept ones and any beyond
  std::size_t conditionsGiven = 0;
  std::size_t talliesGiven = 0;
  std::vector<Given> roles;       // read once every group is known
  std::vector<Given> conditions;  // read once every group and role is known
  std::vector<Given> tallies;     // as the conditions
  std::optional<Given> given;     // as the conditions
  std::size_t givens = 0;
  std::size_t lists = 0;
  std::string_view list;  // the path of --list
  std::size_t listArgument = 0;
  std::vector<CommandLineFault> faults;
};

// The group that stands for a faulty one, by its name alone, so that the conditions that name
// it are read: nothing when the name itself is at fault.
std::optional<NamedGroup> standIn(std::string_view value, std::span<const NamedGroup> earlier) {
  const Folded folded = foldWidth(value);
  const std::size_t equals = folded.text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string name(value.substr(0, folded.origin[equals]));
  NamedGroup group;
  if (parseGroup(name + "=0@" + std::string(kKindNames[0].id), earlier, group)) {
    return std::nullopt;
  }
  return group;
}

// The most work of a count as --max-work gives it: a whole number from 1 to kMaxCountWork.
// A seed: a whole number below 2^64.
std::optional<std::uint64_t> parseSeed(std::string_view given) {
  const std::string folded = foldWidth(given).text;
  if (folded.empty() || folded.size() > 20) return std::nullopt;
  std::uint64_t seed = 0;
  for (const char c : folded) {
    if (!isDigit(c)) return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (seed > (UINT64_MAX - digit) / 10) return std::nullopt;
    seed = seed * 10 + digit;
  }
  return seed;
}

std::optional<std::uint64_t> parseWork(std::string_view value) {
  const Folded folded = foldWidth(value);
  if (folded.text.empty() || folded.text.size() > 19) return std::nullopt;
  std::uint64_t work = 0;
  for (const char c : folded.text) {
    if (!isDigit(c)) return std::nullopt;
    work = work * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (work < 1 || work > kMaxCountWork) return std::nullopt;
  return work;
}

// The fault of one value too many: more than most of things.
ValueFault tooMany(int most, std::string_view things, std::string_view japanese) {
  const std::string english(things);
  const std::string word(japanese);
  return {{"more than " + decimal(most) + " " + english,
           word + "が" + decimal(most) + "個を超えています"},
          {"at most " + decimal(most) + " " + english, word + "は" + decimal(most) + "個までです"},
          std::nullopt};
}

// The second step: one option into reading, its value read; an unknown option, a bad value, and
// --hand, --format, --max-work or one group too many given again, are faults.
void readOption(const GivenOption& option, Reading& reading) {
  const std::string& name = option.info != nullptr ? std::string(option.info->name) : option.name;
  const std::string_view value = option.value;
  TableRequest& table = reading.options.table;
  // A fault of this option's value, the index-th given.
  const auto valueFault = [&](std::size_t index, const ValueFault& fault) {
    CommandLineFault out{seeHelp(fault.line), fault.problem, name, index,
                         std::string(value),  fault.column};
    out.argument = option.argument;
    reading.faults.push_back(std::move(out));
  };
  const auto givenTwice = [&](std::size_t given) {
    valueFault(given, {{"option " + quote(name) + " given twice",
                        "オプション" + quoteJa(name) + "が2回あります"},
                       {"given twice", "2回あります"},
                       std::nullopt});
  };
  // A value of the roles, conditions or tallies, kept to be read once the groups are known; one
  // more than most is a fault, named once.
  const auto keep = [&](std::vector<Given>& values, std::size_t& given, int most,
                        std::string_view things, std::string_view japanese) {
    if (++given > static_cast<std::size_t>(most)) {
      if (given == static_cast<std::size_t>(most) + 1) {
        valueFault(given, tooMany(most, things, japanese));
      }
      return;
    }
    values.push_back({value, option.argument});
  };
  if (option.info == nullptr) {
    reading.faults.push_back(lineFault(
        {"unknown option " + quote(option.name), "知らないオプション" + quoteJa(option.name)},
        {"an unknown option", "知らないオプションです"}, option.argument));
  } else if (name == "--deck") {
    reading.decks.push_back(option.argument);
    DeckRanges deck;
    if (const auto fault = parseDeck(value, deck)) return valueFault(reading.decks.size(), *fault);
    deck.groupsBefore = table.groups.size();
    table.decks.push_back(deck);
    reading.deckOf.push_back(reading.decks.size() - 1);
  } else if (name == "--group") {
    ++reading.groups;
    reading.firstGroup = std::min(reading.firstGroup, option.argument);
    const auto most = static_cast<std::size_t>(kMaxGroups);
    if (reading.groups > most) {
      // One group too many is a fault, named once.
      if (reading.groups == most + 1) {
        valueFault(reading.groups, tooMany(kMaxGroups, "groups", "グループ"));
      }
      return;
    }
    NamedGroup group;
    if (const auto fault = parseGroup(value, table.groups, group)) {
      valueFault(reading.groups, *fault);
      if (auto named = standIn(value, table.groups)) table.groups.push_back(std::move(*named));
      return;
    }
    table.groups.push_back(group);
    reading.groupsGiven.resize(table.groups.size());
    reading.groupsGiven.back() =
        Reading::GivenGroup{reading.groups, std::string(value), option.argument};
  } else if (name == "--role") {
    keep(reading.roles, reading.rolesGiven, kMaxRoles, "roles", "役割");
  } else if (name == "--when") {
    keep(reading.conditions, reading.conditionsGiven, kMaxConditions, "conditions", "条件");
  } else if (name == "--tally") {
    keep(reading.tallies, reading.talliesGiven, kMaxTallies, "tallies", "集計");
  } else if (name == "--given") {
    if (++reading.givens > 1) return givenTwice(reading.givens);
    reading.given = Given{value, option.argument};
  } else if (name == "--list") {
    if (++reading.lists > 1) return givenTwice(reading.lists);
    reading.list = value;
    reading.listArgument = option.argument;
  } else if (name == "--hand") {
    reading.firstHand = std::min(reading.firstHand, option.argument);
    if (++reading.hands > 1) return givenTwice(reading.hands);
    const std::optional<std::vector<Deal>> hands = parseHands(value);
    if (!hands) {
      // A hand in stages is told how stages are written; any other, how sizes are.
      const bool staged = foldWidth(value).text.find('+') != std::string::npos;
      const std::string list =
          staged
              ? "a hand dealt in stages is written 5+2: at most " + decimal(kMaxStages) +
                    " stages of at least a card each, " + decimal(kMaxHandCards) + " cards in all"
              : "a whole number from " + decimal(kMinHandCards) + " to " + decimal(kMaxHandCards) +
                    ", or a list of them and rising ranges, such as 5,7-9";
      const std::string japaneseList =
          staged ? "段に分けて配る手札は 5+2 のように書きます：" + decimal(kMaxStages) +
                       "段まで、各段1枚以上、全部で" + decimal(kMaxHandCards) + "枚までです"
                 : decimal(kMinHandCards) + "から" + decimal(kMaxHandCards) +
                       "までの整数か、5,7-9 のようにその並びと上りの範囲を書きます";
      return valueFault(1, {{"invalid hand size " + quote(value) + ": " + list,
                             "手札の枚数" + quoteJa(value) + "は使えません：" + japaneseList},
                            {list, japaneseList},
                            std::nullopt});
    }
    table.hands = *hands;
  } else if (name == "--format") {
    reading.firstFormat = std::min(reading.firstFormat, option.argument);
    if (++reading.formats > 1) return givenTwice(reading.formats);
    if (const TableFormatName* format = findTableFormat(value)) {
      table.format = format->format;
      return;
    }
    const text::Message formats{formatNames(", ", " or "),
                                formatNames("、", "、") + " のどれかです"};
    return valueFault(1, {{"unknown format " + quote(value) + ": " + formats.english,
                           "知らない形式" + quoteJa(value) + "：" + formats.japanese},
                          formats,
                          1});
  } else if (name == "--sample") {
    if (++reading.samples > 1) return givenTwice(reading.samples);
    const std::optional<int> samples = parseWhole(foldWidth(value).text, 1, kMaxSamples);
    if (!samples) {
      const std::string most = decimal(kMaxSamples);
      return valueFault(
          1, {{"invalid number of hands " + quote(value) + ": a whole number from 1 to " + most,
               "手札の数" + quoteJa(value) + "は使えません：1から" + most + "までの整数を書きます"},
              {"a whole number from 1 to " + most, "1から" + most + "までの整数を書きます"},
              std::nullopt});
    }
    table.samples = *samples;
  } else if (name == "--seed") {
    if (++reading.seeds > 1) return givenTwice(reading.seeds);
    const std::optional<std::uint64_t> seed = parseSeed(value);
    if (!seed) {
      return valueFault(1,
                        {{"invalid seed " + quote(value) + ": a whole number of at most 20 digits",
                          "シード" + quoteJa(value) + "は使えません：20桁までの整数を書きます"},
                         {"a whole number of at most 20 digits", "20桁までの整数を書きます"},
                         std::nullopt});
    }
    table.seed = *seed;
  } else if (name == "--max-work") {
    if (++reading.works > 1) return givenTwice(reading.works);
    const std::optional<std::uint64_t> work = parseWork(value);
    if (!work) {
      const std::string most = std::to_string(kMaxCountWork);
      return valueFault(
          1,
          {{"invalid work " + quote(value) + ": a whole number from 1 to " + most,
            "ステップ数" + quoteJa(value) + "は使えません：1から" + most + "までの整数を書きます"},
           {"a whole number from 1 to " + most, "1から" + most + "までの整数を書きます"},
           std::nullopt});
    }
    table.maxWork = *work;
  } else if (name == "--utf-8") {
    reading.options.encoding = text::Encoding::utf8;
  } else if (name == "--cp932") {
    reading.options.encoding = text::Encoding::cp932;
  } else if (name == "--help") {
    reading.help = true;
    reading.wholeHelp = reading.wholeHelp || option.name == "--help";
  } else if (name == "--version") {
    reading.version = true;
  } else if (name == "--describe") {
    reading.describe = true;
  } else if (name == "--check") {
    reading.check = true;
  }
}

// A fault of a deck list, GNU style: "deck.txt:3:7: ...".
CommandLineFault listFault(std::string_view path, const ListFault& fault, std::size_t argument) {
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
  out.argument = argument;
  return out;
}

// The fault of a deck, the index-th --deck (from 1), at its argument.
CommandLineFault deckFault(const Reading& reading, std::size_t deck, const ValueFault& fault,
                           const std::string& value) {
  const std::size_t given = reading.deckOf[deck];
  CommandLineFault out{seeHelp(fault.line), fault.problem, "--deck",
                       given + 1,           value,         std::nullopt};
  out.argument = reading.decks[given];
  return out;
}

// The fault of a group, given as value, that holds alone more cards than its kind of the deck:
// at its count.
CommandLineFault groupOverKind(const std::string& value, const NamedGroup& group,
                               const WholeDeck& deck) {
  const int has = deck.count(group.group.kind);
  const Folded folded = foldWidth(value);
  const std::string japaneseKind(kindName(group.group.kind).japanese.utf8);
  const std::string counts = countsText(deck);
  const text::Message problem{decimal(group.group.count) + " cards, more than the " + decimal(has) +
                                  " " + std::string(kindName(group.group.kind).id) +
                                  " of the deck " + counts,
                              decimal(group.group.count) + "枚で、デッキ " + counts + " の" +
                                  japaneseKind + decimal(has) + "枚を超えています"};
  return {seeHelp({"in --group " + quote(value) + ": " + problem.english,
                   "--group " + quoteJa(value) + "：" + problem.japanese}),
          problem,
          "--group",
          1,
          value,
          folded.column[std::min(folded.text.find('=') + 1, folded.text.size())]};
}

// The groups that hold alone more cards than their kind of the deck: each a fault of its own,
// at its count; whether there was one.
bool checkEachGroupFits(const WholeDeck& deck, Reading& reading) {
  const TableRequest& table = reading.options.table;
  bool found = false;
  for (std::size_t i = 0; i < table.groups.size() && i < reading.groupsGiven.size(); ++i) {
    const NamedGroup& group = table.groups[i];
    const int has = deck.count(group.group.kind);
    const std::optional<Reading::GivenGroup>& given = reading.groupsGiven[i];
    if (!given || group.group.count <= has) continue;
    found = true;
    CommandLineFault out = groupOverKind(given->value, group, deck);
    out.index = given->index;
    out.argument = given->argument;
    reading.faults.push_back(std::move(out));
  }
  return found;
}

// The fault of a deck none of whose combinations is a deck, named by the deck and the groups
// with ranges.
CommandLineFault noDeckFault(const Reading& reading, std::size_t deck) {
  const TableRequest& table = reading.options.table;
  std::string ranges = " --deck " + rangesText(table.decks[deck]);
  for (const NamedGroup& group : table.groups) {
    if (group.counts.range) ranges += " --group " + groupText(group);
  }
  const std::string sizes = decimal(kMinDeckCards) + " to " + decimal(kMaxDeckCards);
  const std::string japaneseSizes =
      decimal(kMinDeckCards) + "枚から" + decimal(kMaxDeckCards) + "枚";
  // The sizes of the combinations: all too small or all too large, they are what to mend.
  int smallest = INT_MAX;
  int largest = 0;
  forEachCombination(table.decks[deck], table.groups, [&](const Combination& combination) {
    smallest = std::min(smallest, combination.deck.size());
    largest = std::max(largest, combination.deck.size());
    return true;
  });
  const bool outside = largest < kMinDeckCards || smallest > kMaxDeckCards;
  const std::string held = smallest == largest
                               ? decimal(smallest) + " cards"
                               : decimal(smallest) + " to " + decimal(largest) + " cards";
  const std::string heldJa = smallest == largest
                                 ? decimal(smallest) + "枚"
                                 : decimal(smallest) + "枚から" + decimal(largest) + "枚";
  const text::Message problem =
      outside
          ? text::Message{"the deck holds " + held + ": a deck holds " + sizes,
                          heldJa + "です。" + japaneseSizes + "にしてください"}
          : text::Message{
                "no combination of the counts is a deck of " + sizes + " cards that its groups fit",
                "どの組み合わせも、グループの収まる" + japaneseSizes + "のデッキになりません"};
  if (reading.lists > 0) {
    // A list's deck is named by the list, as the player wrote it.
    return listFault(reading.list, {0, 0, problem}, reading.listArgument);
  }
  const std::size_t given = reading.deckOf[deck];
  CommandLineFault fault{
      seeHelp({problem.english + ":" + ranges, problem.japanese + "：" + ranges.substr(1)}),
      problem,
      "--deck",
      given + 1,
      rangesText(table.decks[deck]),
      std::nullopt};
  fault.argument = reading.decks[given];
  return fault;
}

// The third step: what no single option shows: --hand, --format and --when need --deck,
// --group needs --when or --tally, each deck is a deck that its groups fit or, with ranges,
// has a combination that is one, and the combinations are at most kMaxCombinations.
void checkTogether(Reading& reading) {
  const TableRequest& table = reading.options.table;
  std::vector<CommandLineFault>& faults = reading.faults;
  const bool decks = !reading.decks.empty() || reading.lists > 0;
  if (reading.hands > 0 && !decks && !reading.describe) {
    faults.push_back(lineFault({"--hand needs --deck", "--hand には --deck が要ります"},
                               {"--hand needs --deck", "--hand には --deck が要ります"},
                               reading.firstHand));
  }
  if (reading.formats > 0 && !decks && !reading.describe) {
    faults.push_back(lineFault({"--format needs --deck", "--format には --deck が要ります"},
                               {"--format needs --deck", "--format には --deck が要ります"},
                               reading.firstFormat));
  }
  if (reading.describe && reading.formats > 0 && !tableFormat(table.format).json) {
    faults.push_back(lineFault({"--describe writes JSON: --format json or jsonl",
                                "--describe は JSON を書きます：--format json か jsonl です"},
                               {"--describe writes JSON", "--describe は JSON を書きます"},
                               reading.firstFormat));
  }
  // A list (--format list) writes the groups and the roles themselves.
  const bool asked =
      !reading.conditions.empty() || !reading.tallies.empty() || table.format == TableFormat::list;
  // Sample hands name the groups too.
  if (reading.groups > 0 && !asked && reading.samples == 0) {
    faults.push_back(
        lineFault({"--group needs --when or --tally", "--group には --when か --tally が要ります"},
                  {"a group needs a condition (--when) or a tally (--tally)",
                   "グループには条件（--when）か集計（--tally）が要ります"},
                  reading.firstGroup));
  }
  if (reading.given && !asked) {
    faults.push_back(
        lineFault({"--given needs --when or --tally", "--given には --when か --tally が要ります"},
                  {"a given needs a condition (--when) or a tally (--tally)",
                   "「のとき」には条件（--when）か集計（--tally）が要ります"},
                  reading.given->argument));
  }
  if (!reading.roles.empty() && !asked) {
    faults.push_back(
        lineFault({"--role needs --when or --tally", "--role には --when か --tally が要ります"},
                  {"a role needs a condition (--when) or a tally (--tally)",
                   "役割には条件（--when）か集計（--tally）が要ります"},
                  reading.roles[0].argument));
  }
  if ((reading.samples > 0 || reading.seeds > 0) && !decks && !reading.describe) {
    faults.push_back(
        lineFault({"--sample and --seed need --deck", "--sample と --seed には --deck が要ります"},
                  {"sample hands need a deck (--deck)", "見本の手札にはデッキ（--deck）が要ります"},
                  kAtTheEnd));
  }
  if (reading.seeds > 0 && reading.samples == 0 && decks) {
    faults.push_back(lineFault(
        {"--seed needs --sample", "--seed には --sample が要ります"},
        {"a seed needs sample hands (--sample)", "シードには見本の手札（--sample）が要ります"},
        kAtTheEnd));
  }
  if (table.format == TableFormat::list && decks && table.decks.size() > 1) {
    faults.push_back(lineFault({"--format list writes one deck: give one --deck",
                                "--format list が書くのは1つのデッキです：--deck は1つにします"},
                               {"a list is one deck", "リストは1つのデッキです"},
                               reading.firstFormat));
  }
  if (!reading.conditions.empty() && !decks) {
    faults.push_back(
        lineFault({"--when needs --deck", "--when には --deck が要ります"},
                  {"a condition needs a deck (--deck)", "条件にはデッキ（--deck）が要ります"},
                  reading.conditions[0].argument));
  }
  if (!reading.tallies.empty() && !decks) {
    faults.push_back(
        lineFault({"--tally needs --deck", "--tally には --deck が要ります"},
                  {"a tally needs a deck (--deck)", "集計にはデッキ（--deck）が要ります"},
                  reading.tallies[0].argument));
  }
  // Every deck is at least one combination, each of its ranges' values one more.
  if (countCombinations(table.decks, table.groups) > kMaxCombinations) {
    const std::string most = std::to_string(kMaxCombinations);
    if (!table.hasRanges()) {
      faults.push_back(lineFault(
          {"more than " + most + " decks: at most " + most + " in one run",
           "デッキが" + most + "個を超えています：1回に" + most + "個までです"},
          {"at most " + most + " decks in one run", "デッキは1回に" + most + "個までです"},
          kAtTheEnd));
      return;
    }
    faults.push_back(lineFault(
        {"the ranges make more than " + most + " combinations of counts: at most " + most +
             " in one run",
         "範囲の組み合わせが" + most + "通りを超えています：1回に" + most + "通りまでです"},
        {"at most " + most + " combinations of counts in one run",
         "範囲の組み合わせは1回に" + most + "通りまでです"},
        kAtTheEnd));
    return;
  }
  // Without ranges each deck is one deck, which its groups must fit; with them, a combination
  // that is no deck is left out, but each deck must have one that is a deck.
  const auto isNoDeck = [](const Combination& combination) {
    return leftOut(combination) != LeftOut::none;
  };
  bool groupFaults = false;
  for (std::size_t i = 0; i < table.decks.size(); ++i) {
    if (!table.hasRanges()) {
      const WholeDeck deck = table.decks[i].lowest();
      if (!groupFaults && checkEachGroupFits(deck, reading)) {
        groupFaults = true;
        continue;
      }
      if (groupFaults) continue;
      if (const auto fault = checkGroupsFit(deck, table.groups)) {
        faults.push_back(reading.lists > 0
                             ? listFault(reading.list, {0, 0, fault->problem}, reading.listArgument)
                             : deckFault(reading, i, *fault, countsText(deck)));
      }
    } else if (forEachCombination(table.decks[i], table.groups, isNoDeck)) {
      faults.push_back(noDeckFault(reading, i));
    }
  }
}

// Whether the arguments ask for a JSON format, or for the description, wherever it stands:
// faults are then JSON.
bool asksForJson(std::span<const std::string> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--") return false;
    if (arguments[i] == "--describe") return true;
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
std::optional<CommandLineFault> readList(const Reading& reading, const FileReader& readFile,
                                         TableRequest& table) {
  const std::string_view path = reading.list;
  const std::size_t argument = reading.listArgument;
  if (!reading.decks.empty() || reading.groups > 0) {
    return lineFault({"--list gives the deck in place of --deck and --group",
                      "--list は --deck と --group の代わりにデッキを与えます"},
                     {"--list, or --deck and --group", "--list か、--deck と --group です"},
                     argument);
  }
  const FileBytes read = readFile(std::string(path));
  if (!read.bytes) {
    CommandLineFault fault = listFault(path, {0, 0, {read.error, read.error}}, argument);
    fault.status = 1;
    return fault;
  }
  DeckList list;
  if (const auto fault = parseDeckList(*read.bytes, list)) {
    return listFault(path, *fault, argument);
  }
  DeckRanges deck;
  std::copy(list.counts.begin(), list.counts.end(), deck.counts.begin());
  deck.grows = list.grows;
  const int size = deck.lowest().size();
  const bool ranges =
      deck.hasRange() || std::any_of(list.groups.begin(), list.groups.end(),
                                     [](const NamedGroup& g) { return g.counts.range; });
  if (!ranges && (size < kMinDeckCards || size > kMaxDeckCards)) {
    return listFault(path,
                     {0,
                      0,
                      {"a deck of " + decimal(size) + " cards: a deck holds " +
                           decimal(kMinDeckCards) + " to " + decimal(kMaxDeckCards),
                       decimal(size) + "枚のデッキ：デッキは" + decimal(kMinDeckCards) + "枚から" +
                           decimal(kMaxDeckCards) + "枚です"}},
                     argument);
  }
  table.decks.push_back(deck);
  table.groups = std::move(list.groups);
  table.roles = std::move(list.roles);
  return std::nullopt;
}

// The role that stands for a faulty one, by its name alone, as standIn does for a group.
std::optional<NamedRole> standInRole(std::string_view value, const TableRequest& table) {
  const std::size_t equals = value.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  NamedRole role;
  const std::string named =
      std::string(value.substr(0, equals)) + "=" + std::string(kKindNames[0].id);
  if (parseRole(named, table.groups, table.roles, role)) return std::nullopt;
  return role;
}

// The last step: the roles, over the groups, then the conditions and the tallies, over both,
// whose faults quote the value and need no pointer to the usage.
void readSums(Reading& reading) {
  TableRequest& table = reading.options.table;
  const auto add = [&reading](const ValueFault& fault, text::Message line, const char* option,
                              std::size_t index, const Given& given) {
    CommandLineFault out{std::move(line),          fault.problem, option, index,
                         std::string(given.value), fault.column};
    out.argument = given.argument;
    reading.faults.push_back(std::move(out));
  };
  for (std::size_t i = 0; i < reading.roles.size(); ++i) {
    const Given& given = reading.roles[i];
    NamedRole role;
    if (const auto fault = parseRole(given.value, table.groups, table.roles, role)) {
      add(*fault, seeHelp(fault->line), "--role", i + 1, given);
      if (auto named = standInRole(given.value, table)) table.roles.push_back(std::move(*named));
      continue;
    }
    table.roles.push_back(std::move(role));
  }
  // The conditions and the tallies, each read over the groups and the roles.
  const auto readEach = [&](const std::vector<Given>& values, const char* option, auto& into,
                            auto parse) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      typename std::remove_reference_t<decltype(into)>::value_type read;
      if (const auto fault = parse(values[i].value, read)) {
        add(*fault, fault->line, option, i + 1, values[i]);
        continue;
      }
      into.push_back(std::move(read));
    }
  };
  if (reading.given) {
    NamedCondition given;
    if (const auto fault =
            parseCondition(reading.given->value, table.groups, table.roles, given, "--given")) {
      add(*fault, fault->line, "--given", 1, *reading.given);
    } else {
      table.given = std::move(given);
    }
  }
  // Each row is counted with the given: both hold at most kMaxComparisons comparisons in all.
  const int givenComparisons = table.given ? table.given->condition.comparisons() : 0;
  const auto withTheGiven = [givenComparisons](std::string_view value,
                                               int comparisons) -> std::optional<ValueFault> {
    if (givenComparisons + comparisons <= kMaxComparisons) return std::nullopt;
    const std::string most = decimal(kMaxComparisons);
    const text::Message problem{
        "with --given, at most " + most + " comparisons in all, the given's included",
        "--given とあわせて比較は" + most + "個までです"};
    return ValueFault{{"in --when " + quote(value) + ": " + problem.english,
                       "--when " + quoteJa(value) + "：" + problem.japanese},
                      problem,
                      std::nullopt};
  };
  readEach(reading.conditions, "--when", table.conditions,
           [&table, &withTheGiven](std::string_view value, NamedCondition& condition) {
             if (auto fault = parseCondition(value, table.groups, table.roles, condition)) {
               return fault;
             }
             return withTheGiven(value, condition.condition.comparisons());
           });
  readEach(reading.tallies, "--tally", table.tallies,
           [&table, &withTheGiven](std::string_view value, NamedTally& tally) {
             if (auto fault = parseTally(value, table.groups, table.roles, tally)) return fault;
             // A tally counts each value among the given's hands: one comparison more.
             auto fault = withTheGiven(value, 1);
             if (fault) {
               fault->line = {"in --tally " + quote(value) + ": " + fault->problem.english,
                              "--tally " + quoteJa(value) + "：" + fault->problem.japanese};
             }
             return fault;
           });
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
  splitOptions(arguments, reading.faults,
               [&reading](const GivenOption& option) { readOption(option, reading); });
  // Help wins over every fault, and reads no list.
  if (reading.help) {
    options.action = reading.wholeHelp ? Options::Action::help : Options::Action::synopsis;
    return options;
  }
  if (reading.lists > 0) {
    if (auto fault = readList(reading, readFile, options.table)) {
      reading.faults.push_back(std::move(*fault));
    } else {
      reading.deckOf.push_back(0);
      reading.decks.push_back(reading.listArgument);
    }
  }
  checkTogether(reading);
  readSums(reading);
  // A list's roles are its cards': one that holds a kind cannot be written (read with the roles).
  if (options.table.format == TableFormat::list && !options.table.decks.empty()) {
    if (const std::optional<text::Message> fault = listFault(options.table)) {
      reading.faults.push_back(lineFault(*fault, *fault, reading.firstFormat));
    }
  }
  if (!reading.faults.empty()) {
    std::stable_sort(reading.faults.begin(), reading.faults.end(),
                     [](const CommandLineFault& a, const CommandLineFault& b) {
                       return a.argument < b.argument;
                     });
    options.faults = std::move(reading.faults);
    options.action = Options::Action::refuse;
    return options;
  }
  if (reading.describe) {
    options.action = Options::Action::describe;
  } else if (reading.version) {
    options.action = Options::Action::version;
  } else if (reading.check) {
    options.action = Options::Action::check;
  } else if (!options.table.decks.empty()) {
    options.action = Options::Action::table;
  }
  return options;
}

Options parseOptions(std::span<const char* const> arguments) {
  // The strings must live until the call below returns, because the option values and the waiting
  // conditions are views into them.
  const std::vector<std::string> words(arguments.begin(), arguments.end());
  return parseOptions(std::span<const std::string>(words));
}

}  // namespace zanberg
