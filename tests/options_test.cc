// The command line read in-process: what parseOptions makes of the groups and conditions, and
// the faults it names.
#include "program/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/standard_streams.h"
#include "odds/counting.h"
#include "program/language.h"
#include "query/query.h"
#include "query/words.h"
#include "test_support.h"

namespace zanberg {
namespace {

// The vector holds borrowed pointers into words, which is enough for the call itself. Callers
// often pass a temporary list and read the Options after it is gone, so these tests rely on
// Options owning the text it keeps. No program name is put in front: the first word is already an
// argument, and an empty list means a bare command line.
Options parse(const std::vector<std::string>& words) {
  std::vector<const char*> arguments;
  arguments.reserve(words.size());
  for (const std::string& word : words) arguments.push_back(word.c_str());
  return parseOptions(arguments);
}

// The first fault of a command line, or an empty one when it has none.
const CommandLineFault& firstFault(const Options& options) {
  // It is static because the function returns a reference: an ordinary local would be gone by the
  // time the caller read it. Handing out an empty fault lets a failing assertion print
  // firstFault(options) even when there is no fault, where front() on an empty vector would be
  // undefined.
  static const CommandLineFault none;
  // Both branches are const lvalues of one type, so the result refers to the object itself and no
  // copy is made. The reference into faults lasts only as long as the Options it came from: use it
  // within the same expression when that Options is a temporary.
  return options.faults.empty() ? none : options.faults.front();
}

// A count is digits only: a letter or a sign whose code less '0' lands in range is no digit.
// The hands of a request as --hand writes them.
std::vector<std::string> handsOf(const TableRequest& request) {
  std::vector<std::string> hands;
  // The order of request.hands is kept, so comparisons with this list also check the order in
  // which the hands were read and that repeats were dropped.
  for (const Deal& deal : request.hands) hands.push_back(deal.text());
  return hands;
}

TEST(WholeNumbers, AreRunsOfDigitsInRange) {
  // An empty optional in the value column means the word is refused. It has to stay distinct from
  // 0, which is a proper result, as the first row shows.
  struct Case {
    const char* word;
    std::optional<int> value;
  };
  // Leading zeros do not count against the range, so the long row ending in 7 reads as 7, while
  // the long run of nines is too big for a 64-bit integer and must be refused rather than wrap
  // into range. 'A' less '0' is 17 and ':' less '0' is 10, both within 0 to 60, so a range check
  // alone would let them through; '/' gives -1.
  const Case cases[] = {
      {"0", 0},
      {"60", 60},
      {"0060", 60},
      {"000000000000000000007", 7},
      {"61", {}},
      {"", {}},
      {"A", {}},
      {":", {}},
      {"/", {}},
      {"1A", {}},
      {"5 ", {}},
      {" 5", {}},
      {"+5", {}},
      {"-0", {}},
      {"1e1", {}},
      {"99999999999999999999", {}},
      {"\xEF\xBC\x95", {}},  // a full-width 5
  };
  for (const Case& c : cases) {
    // The quotes in the message make the empty word and the words with a blank at one end readable
    // when a case fails.
    EXPECT_EQ(parseWhole(c.word, 0, 60), c.value) << "'" << c.word << "'";
  }
  // The bounds belong to the caller and both are inclusive: 0 was fine for 0 to 60 but fails for 1
  // to 20, and 20 itself is still accepted.
  EXPECT_EQ(parseWhole("0", 1, 20), std::nullopt);
  EXPECT_EQ(parseWhole("20", 1, 20), 20);
}

TEST(Options, DecksAndHandsAreDigitsOnly) {
  // These words are chosen to look plausible to careless arithmetic. Were ':' taken as 10,
  // "4,12,14,:" would make a legal deck of exactly 40 cards, and 'A' taken as 17 would make one of
  // 47. The last deck ends in the letter O, not a zero.
  for (const char* deck : {"4,12,14,A", "4,12,14,:", "4,12,1A,10", "4,12,14,1O"}) {
    const Options options = parse({"--deck", deck});
    EXPECT_EQ(options.action, Options::Action::refuse) << deck;
    EXPECT_TRUE(firstFault(options).line.english.starts_with("invalid card count"))
        << firstFault(options).line.english;
  }
  // The same trap for hand sizes, whose range is 1 to 20: 'A' would come out as 17 and ':' as 10.
  // It is set in a plain size, in a list and at the end of a range, so each of those paths has to
  // check its digits.
  for (const char* hand : {"A", "5,:", "1-A", "O"}) {
    const Options options = parse({"--deck", "4,12,14,10", "--hand", hand});
    EXPECT_EQ(options.action, Options::Action::refuse) << hand;
    EXPECT_TRUE(firstFault(options).line.english.starts_with("invalid hand size"))
        << firstFault(options).line.english;
  }
}

// What each command line asks for, and the fault of each bad one, as the error line names it.
TEST(Options, ActionsAndFaults) {
  using enum Options::Action;
  // The error is compared as a prefix, so a row may stop as soon as it has identified the fault.
  // For the other actions it is an empty string that the loop does not read.
  struct Case {
    std::vector<std::string> arguments;
    Options::Action action;
    const char* error;  // the start of the error line, for refuse
  };
  // As many groups as a deck may have.
  const auto groups = [](int count) {
    // The condition comes before the group it names, so names can be resolved only once the whole
    // line has been read. With a count of 8 the groups take one spell each, well within the 14
    // spells of the deck, so their cards cause no fault.
    std::vector<std::string> words = {"--deck", "4,12,14,10", "--when", "G0>=1"};
    for (int i = 0; i < count; ++i) {
      words.push_back("--group");
      words.push_back("G" + std::to_string(i) + "=1@spells");
    }
    return words;
  };
  // Several rows fix which request wins when a line holds more than one: --help beats -h and
  // --version, and --describe beats --version. A word following an option is its value even if it
  // starts with a dash, so "--hand", "-5" is a bad hand size and not an unknown option. A bare
  // "--" ends the options, which makes a later --help a plain argument. --deck may be repeated,
  // while --hand and --format may not.
  const Case cases[] = {
      {groups(8), table, ""},
      // Conditions over the kinds alone need no group.
      {{"--deck", "4,12,14,10", "--when", "monsters>=2"}, table, ""},
      // Ａ and A are one name.
      {{"--deck", "20,12,14,14", "--group", "Ａ=1@spells", "--group", "A=1@traps", "--when",
        "A>=1"},
       refuse,
       "the group name 'A' given twice"},
      {{}, dialogue, ""},
      {{"--"}, dialogue, ""},
      {{"-u"}, dialogue, ""},
      {{"--cp932", "--utf-8"}, dialogue, ""},
      {{"--help"}, help, ""},
      {{"-h"}, synopsis, ""},
      {{"-uh"}, synopsis, ""},
      {{"-h", "--help"}, help, ""},
      {{"--version", "--help"}, help, ""},
      {{"--version"}, version, ""},
      {{"--deck", "4,12,14,10"}, table, ""},
      {{"--deck", "4,12,14,10", "--help"}, help, ""},
      {{"--version", "--deck", "4,12,14,10", "--format", "csv"}, version, ""},
      // Help is written whatever else the line holds, faults included.
      {{"--help", "--format", "json"}, help, ""},
      {{"--format", "csv", "--help"}, help, ""},
      {{"--help", "--deck", "4,12,14,9"}, help, ""},
      {{"--bogus", "-h"}, synopsis, ""},
      {{"--describe"}, describe, ""},
      {{"--describe", "--format", "json"}, describe, ""},
      {{"--describe", "--format", "jsonl", "--hand", "5"}, describe, ""},
      {{"--deck", "4,12,14,10", "--describe"}, describe, ""},
      {{"--describe", "--version"}, describe, ""},
      {{"--describe", "--format", "csv"}, refuse, "--describe writes JSON"},
      {{"--check"}, check, ""},
      {{"--check", "--deck", "4,12,14,10", "--hand", "5、6"}, check, ""},
      {{"--check", "--deck", "4,12,14,9"}, refuse, "a deck of 39 cards"},
      {{"--deck", "4,12,14,10", "--max-work", "1"}, table, ""},
      {{"--deck", "4,12,14,10", "--max-work", "0"}, refuse, "invalid work '0'"},
      {{"--deck", "4,12,14,10", "--max-work", "5000000001"}, refuse, "invalid work"},
      {{"--bogus"}, refuse, "unknown option '--bogus' (see 'zanberg --help')"},
      {{"-x"}, refuse, "unknown option '-x' (see 'zanberg --help')"},
      {{"-ux"}, refuse, "unknown option '-x' (see 'zanberg --help')"},
      {{"--help", "--bogus"}, help, ""},
      {{"--utf"}, refuse, "unknown option '--utf'"},
      {{"deck.txt"}, refuse, "unexpected argument 'deck.txt' (see 'zanberg --help')"},
      {{"-"}, refuse, "unexpected argument '-'"},
      {{"--", "--help"}, refuse, "unexpected argument '--help'"},
      {{"--deck", "4,12,14,x"}, refuse, "invalid card count 'x' in --deck"},
      {{"--deck", "4,12,14,61"}, refuse, "invalid card count '61' in --deck"},
      {{"--deck", "4,12,14,-1"}, refuse, "invalid card count '-1' in --deck"},
      {{"--deck", "4,12,14,9.5"}, refuse, "invalid card count '9.5' in --deck"},
      {{"--deck", "4,12,14,"}, refuse, "invalid card count '' in --deck"},
      {{"--deck", "4,12,14"}, refuse, "--deck takes four counts"},
      {{"--deck", "4,12,14,10,1"}, refuse, "--deck takes four counts"},
      {{"--deck", "4,12,14,9"}, refuse, "a deck of 39 cards: a deck holds 40 to 60"},
      {{"--deck=30,30,0,1"}, refuse, "a deck of 61 cards: a deck holds 40 to 60"},
      {{"--deck", "4,12,14,10", "--hand", "0"}, refuse, "invalid hand size '0'"},
      {{"--deck", "4,12,14,10", "--hand=21"}, refuse, "invalid hand size '21'"},
      {{"--deck", "4,12,14,10", "--format", "xml"}, refuse, "unknown format 'xml'"},
      {{"--hand", "6"}, refuse, "--hand needs --deck"},
      {{"--format", "csv"}, refuse, "--format needs --deck"},
      {{"--deck", "4,12,14,10", "--hand", "5", "--hand", "6"},
       refuse,
       "option '--hand' given twice"},
      {{"--deck", "4,12,14,10", "--format", "csv", "--format=csv"},
       refuse,
       "option '--format' given twice"},
      {{"--deck", "4,12,14,10", "--hand", "7-5"}, refuse, "invalid hand size '7-5'"},
      {{"--deck", "4,12,14,10", "--hand", "1-21"}, refuse, "invalid hand size '1-21'"},
      {{"--deck", "4,12,14,10", "--hand", "5,"}, refuse, "invalid hand size '5,'"},
      {{"--deck", "4,12,14,10", "--hand", "-5"}, refuse, "invalid hand size '-5'"},
      {{"--deck", "4,,12,14,10"}, refuse, "invalid card count '' in --deck"},
      {{"--deck", "4;12;14;10"}, refuse, "invalid card count '4;12;14;10' in --deck"},
      {{"--deck", "0x4,12,14,10"}, refuse, "invalid card count '0x4' in --deck"},
      {{"--deck", "4,12,14,10", "--deck", "4,12,14,9"},
       refuse,
       "a deck of 39 cards: a deck holds 40 to 60"},
      {{"--deck"}, refuse, "option '--deck' needs a value"},
  };
  for (const Case& c : cases) {
    // The trace adds the arguments to any failure inside this turn of the loop; without it a
    // failure would show only the line of the assertion, which is the same for every row.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Options options = parse(c.arguments);
    EXPECT_EQ(options.action, c.action) << firstFault(options).line.english;
    // The checks below hold for refusals only. A line that is accepted may have no fault at all,
    // and the empty one from firstFault would fail the test for the pointer to --help at the end.
    if (c.action != refuse) continue;
    EXPECT_TRUE(firstFault(options).line.english.starts_with(c.error))
        << firstFault(options).line.english;
    // The beginning and the end are tested apart, so the rows need not repeat the pointer to
    // --help that closes each of these lines.
    EXPECT_TRUE(firstFault(options).line.english.ends_with(" (see 'zanberg --help')"))
        << firstFault(options).line.english;
  }
  // The last of -u and --cp932 wins.
  EXPECT_EQ(parse({"--cp932", "-u"}).encoding, text::Encoding::utf8);
  EXPECT_EQ(parse({"-u", "--cp932"}).encoding, text::Encoding::cp932);
  // With neither option the encoding stays unset rather than defaulting to UTF-8, so a caller can
  // tell "not asked for" from an explicit -u.
  EXPECT_EQ(parse({}).encoding, std::nullopt);
}

// Every fault found in one reading, in the order of the command line; a faulty group stands
// by its name for the conditions that name it, which are read for their own faults.
TEST(Options, FindsEveryFaultInTheOrderOfTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> faults;  // the start of each fault's line, in order
  };
  // The deck's two words come first in this list and in tooManyTallies, followed by pairs of
  // option and value. The resizing at the end of the test depends on that layout.
  std::vector<std::string> tooManyConditions = {"--deck", "4,12,14,10"};
  // One condition more than the 64 allowed. They are all the same and valid, so their number is
  // the only thing that can be at fault.
  for (int i = 0; i < 65; ++i)
    tooManyConditions.insert(tooManyConditions.end(), {"--when", "traps>=1"});
  std::vector<std::string> tooManyTallies = {"--deck", "4,12,14,10"};
  // A given of 8 comparisons and a condition of 9: 17 in all.
  std::string eightTraps = "traps>=1";
  // The count starts at 1 because the string already holds one comparison; seven more make eight.
  // Neither this string nor the nine comparisons below passes 16 alone, so only adding the given
  // to the condition can bring out the fault.
  for (int i = 1; i < 8; ++i) eightTraps += "|traps>=1";
  std::string nineSpells = "spells>=1";
  for (int i = 1; i < 9; ++i) nineSpells += "|spells>=1";
  // Twenty is four over the limit of 16, yet one fault is expected: the excess is reported a
  // single time and not for each further tally.
  for (int i = 0; i < 20; ++i) tooManyTallies.insert(tooManyTallies.end(), {"--tally", "traps"});
  // The first row puts a bad hand before a bad deck and an unknown option after both, so faults
  // collected option by option instead of word by word would come out in the wrong order. The row
  // with three decks shows that a good deck before bad ones does not stop the reading, and that
  // each bad one adds its own fault.
  const Case cases[] = {
      {{"--hand", "0", "--deck", "4,12,14,x", "--bogus"},
       {"invalid hand size '0'", "invalid card count 'x' in --deck", "unknown option '--bogus'"}},
      // A group at fault by its count: the condition that names it has no fault of its own.
      {{"--deck", "4,12,14,10", "--group", "A=x@spells", "--when", "A>=1", "--when", "B>=1"},
       {"invalid card count 'x' in --group", "in --when 'B>=1': unknown name 'B'"}},
      {{"--deck", "4,12,14,10", "--role", "R=X", "--when", "R>=1 &"},
       {"in --role 'R=X': unknown member 'X'", "in --when 'R>=1 &': a comparison expected"}},
      // A deck at fault: the other options are still read.
      {{"--deck", "4,12,14,9", "--group", "A=3@spells", "--when", "A>=1 |", "--hand", "5"},
       {"a deck of 39 cards", "in --when 'A>=1 |'"}},
      {{"--deck", "4,12,14,10", "--deck", "4,12,14,70", "--deck", "4,12,14,9"},
       {"invalid card count '70' in --deck", "a deck of 39 cards"}},
      {{"--group", "A=3@spells", "--hand", "5", "--format", "csv"},
       {"--group needs --when or --tally", "--hand needs --deck", "--format needs --deck"}},
      // Named once, however many more are given.
      // A given needs a row to count among its hands, once; with it a condition holds at most 16
      // comparisons in all.
      {{"--deck", "4,12,14,10", "--given", "traps>=1"}, {"--given needs --when or --tally"}},
      {{"--deck", "4,12,14,10", "--given", "traps>=1", "--given", "traps>=2", "--when",
        "spells>=1"},
       {"option '--given' given twice"}},
      {{"--deck", "4,12,14,10", "--given", "traps>=1 |", "--when", "spells>=1"},
       {"in --given 'traps>=1 |': a comparison expected"}},
      {{"--deck", "4,12,14,10", "--given", eightTraps, "--when", nineSpells},
       {"in --when '" + nineSpells + "': with --given, at most 16 comparisons in all"}},
      {tooManyConditions, {"more than 64 conditions"}},
      {tooManyTallies, {"more than 16 tallies"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Options options = parse(c.arguments);
    EXPECT_EQ(options.action, Options::Action::refuse);
    // This has to be an ASSERT: the loop below indexes options.faults by the expected number and
    // would read past the end of a shorter list. It also catches surplus faults, which the loop
    // alone would miss. A failure here ends the whole test, so later rows are not tried.
    ASSERT_EQ(options.faults.size(), c.faults.size());
    for (std::size_t i = 0; i < c.faults.size(); ++i) {
      EXPECT_TRUE(options.faults[i].line.english.starts_with(c.faults[i]))
          << options.faults[i].line.english;
    }
  }
  // As many as a run takes are read.
  tooManyConditions.resize(2 + 2 * 64);
  // The resize leaves 130 words: the deck's two and 64 pairs, dropping the 65th. All 64 conditions
  // are counted although they are identical, so repeated conditions are kept, unlike repeated
  // hands.
  EXPECT_EQ(parse(tooManyConditions).table.conditions.size(), 64u);
  // Down to 34 words, the deck's two and 16 pairs. The tallies are identical too, and each is
  // expected to be kept.
  tooManyTallies.resize(2 + 2 * 16);
  EXPECT_EQ(parse(tooManyTallies).table.tallies.size(), 16u);
}

// A role's members may have blanks around them, a comma or "、" between.
TEST(Options, RoleMembersWithoutTheirBlanks) {
  const Options options = parse({"--deck", "4,12,14,10", "--group", "A=3@low_level", "--role",
                                 "R= A ,\ttraps 、 spells", "--when", "R>=1"});
  // An ASSERT, since the table is only worth reading when the line was accepted; the message shows
  // the fault that got in the way.
  ASSERT_EQ(options.action, Options::Action::table) << firstFault(options).line.english;
  ASSERT_EQ(options.table.roles.size(), 1u);
  // Members are kept as names in the order written, a group and two kinds side by side. The
  // parentheses around the vector are needed: the preprocessor does not treat braces as grouping,
  // so the commas inside would split the macro's arguments.
  EXPECT_EQ(options.table.roles[0].members, (std::vector<std::string>{"A", "traps", "spells"}));
}

// Hands dealt in stages, among sizes and ranges, full-width forms too: at most four stages of at
// least a card each, twenty cards in all.
TEST(Options, HandsDealtInStages) {
  // The list mixes both commas and both widths. The second "5+2" is dropped as a repeat, but "5"
  // stays beside it, because a hand dealt at once and one dealt in stages are different hands.
  // "5+1+1+1" uses all four stages.
  const Options options = parse({"--deck", "4,12,14,10", "--hand", "5+2,６＋２、5,5+1+1+1,5+2"});
  ASSERT_EQ(options.action, Options::Action::table) << firstFault(options).line.english;
  EXPECT_EQ(handsOf(options.table), (std::vector<std::string>{"5+2", "6+2", "5", "5+1+1+1"}));
  // The upper edge: 18 and 2 make exactly the 20 cards allowed. The first refused hand below,
  // "5+16", makes 21.
  EXPECT_EQ(handsOf(parse({"--deck", "4,12,14,10", "--hand", "18+2"}).table),
            (std::vector<std::string>{"18+2"}));
  // In turn: too many cards, five stages, an empty stage at the end, at the start, a stage of no
  // cards, an empty stage in the middle, and two mixtures of stages with a range. A range and
  // stages cannot be combined in one item. The same explanation is expected for all of them,
  // compared whole rather than by its start.
  for (const char* hands : {"5+16", "1+1+1+1+1", "5+", "+2", "0+2", "5++2", "5+2-3", "5-6+2"}) {
    const Options refused = parse({"--deck", "4,12,14,10", "--hand", hands});
    EXPECT_EQ(refused.action, Options::Action::refuse) << hands;
    EXPECT_EQ(firstFault(refused).problem.english,
              "a hand dealt in stages is written 5+2: at most 4 stages of at least a card each, "
              "20 cards in all")
        << hands;
    EXPECT_EQ(firstFault(refused).problem.japanese,
              "段に分けて配る手札は 5+2 のように書きます：4段まで、各段1枚以上、全部で20枚までです")
        << hands;
  }
}

// Lists of counts and hands as a Japanese keyboard types them, "、" separating them as ","
// does; a hand size given twice is counted once.
TEST(Options, ListCommasAndRepeatedHands) {
  // The range "５－６" adds nothing, since 6 and 5 have been read by then, so the result is 6, 5, 1.
  // Hands keep the order of their first appearance and are not sorted.
  const Options options = parse({"--deck", "4、12、14、10", "--hand", "6、5,５－６,1"});
  ASSERT_EQ(options.action, Options::Action::table) << firstFault(options).line.english;
  // The counts of a deck may be ranges, so its size is asked of lowest(), the deck with each count
  // at its low end. Here the counts are single numbers: 4 + 12 + 14 + 10 = 40.
  EXPECT_EQ(options.table.decks[0].lowest().size(), 40);
  EXPECT_EQ(handsOf(options.table), (std::vector<std::string>{"6", "5", "1"}));
  // An empty item is refused after "、" just as after ",": here at the end of the hands, and on the
  // next line between two counts of the deck.
  EXPECT_EQ(parse({"--deck", "4,12,14,10", "--hand", "5、"}).action, Options::Action::refuse);
  EXPECT_EQ(parse({"--deck", "4、、12,14,10"}).action, Options::Action::refuse);
}

TEST(Options, GroupsAndConditionsInTheOrderGiven) {
  // The first condition names A before --group gives it, and the first deck comes later still. In
  // "--group=A=03@low_level" only the first '=' parts the option from its value; the second
  // belongs to the group, whose 03 reads as 3. The last deck separates its counts with blanks.
  const Options options =
      parse({"--group", "B=2@spells", "--when", " A>=1 | B>=1 ", "--deck", "4,12,14,10",
             "--group=A=03@low_level", "--when=traps>=1", "--deck", "4 12 20 10"});
  ASSERT_EQ(options.action, Options::Action::table) << firstFault(options).line.english;
  // The size is asserted before the elements are read, as with the conditions below, because
  // indexing a vector that is too short is undefined.
  ASSERT_EQ(options.table.groups.size(), 2u);
  // B comes first because it was given first: groups are not sorted by name.
  EXPECT_EQ(options.table.groups[0].name, "B");
  EXPECT_EQ(options.table.groups[0].group.count, 2);
  EXPECT_EQ(options.table.groups[0].group.kind, CardKind::spells);
  EXPECT_EQ(options.table.groups[1].name, "A");
  EXPECT_EQ(options.table.groups[1].group.count, 3);
  EXPECT_EQ(options.table.groups[1].group.kind, CardKind::lowLevel);
  ASSERT_EQ(options.table.conditions.size(), 2u);
  // The blanks around the condition are gone, but those inside it stay as typed.
  EXPECT_EQ(options.table.conditions[0].text, "A>=1 | B>=1");
  EXPECT_EQ(options.table.conditions[1].text, "traps>=1");
  EXPECT_EQ(options.table.decks.size(), 2u);
}

TEST(Options, RefusesBadGroupsAndConditions) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  const std::vector<std::string> deck = {"--deck", "4,12,14,10"};
  // The list is taken by value so that it can be changed and returned. The deck's words go in
  // front, which leaves the tested options in their order and makes this deck the first one.
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), deck.begin(), deck.end());
    return more;
  };
  // Groups and roles beyond what a run takes.
  std::vector<std::string> tooManyGroups = with({"--when", "G0>=1"});
  // Each group holds no cards, so twenty of them cannot exceed the 14 spells and add a second
  // fault. The number of groups is the only thing wrong.
  for (int i = 0; i < 20; ++i) {
    tooManyGroups.push_back("--group");
    tooManyGroups.push_back("G" + std::to_string(i) + "=0@spells");
  }
  std::vector<std::string> tooManyRoles = with({"--when", "R0>=1"});
  // Nine roles, one above the limit of 8. Their member is a kind, so they need no groups of their
  // own.
  for (int i = 0; i < 9; ++i) {
    tooManyRoles.push_back("--role");
    tooManyRoles.push_back("R" + std::to_string(i) + "=spells");
  }
  // Unlike the tables above, these rows hold the whole line. Faults inside a condition or a tally
  // end with a column; the others end with the pointer to --help. Columns start at 1, and a text
  // that breaks off is faulted one past its end: "A>=1 |" has 6 characters, so the column is 7. In
  // "traps>=1" as a tally the column is 6, where the comparison sign begins.
  const Case cases[] = {
      {with({"--group", "A=3@low_level"}),
       "--group needs --when or --tally (see 'zanberg --help')"},
      {{"--when", "traps>=1"}, "--when needs --deck (see 'zanberg --help')"},
      {{"--group", "A=3@low_level", "--when", "A>=1"},
       "--when needs --deck (see 'zanberg --help')"},
      {with({"--when"}), "option '--when' needs a value (see 'zanberg --help')"},
      {with({"--group"}), "option '--group' needs a value (see 'zanberg --help')"},
      {with({"--group", "A=3@low_level", "--when", "A>=1 |"}),
       "in --when 'A>=1 |': a comparison expected at column 7"},
      {with({"--when", "A>=1"}), "in --when 'A>=1': unknown name 'A' at column 1"},
      // The first fault of the conditions, in the order given.
      {with({"--when", "traps>=1", "--when", "traps>", "--when", "("}),
       "in --when 'traps>': a name or a count expected at column 7"},
      // A group that alone holds more cards than its kind is its own fault; groups that only
      // together do are the deck's.
      {with({"--group", "A=13@low_level", "--when", "A>=1"}),
       "in --group 'A=13@low_level': 13 cards, more than the 12 low_level of the deck "
       "4,12,14,10 (see 'zanberg --help')"},
      {with({"--group", "A=7@low_level", "--group", "B=6@low_level", "--when", "A>=1"}),
       "the groups of low_level hold 13 cards, more than the 12 of the deck 4,12,14,10 (see "
       "'zanberg --help')"},
      // Every deck holds the groups.
      {{"--deck", "4,12,14,10", "--deck", "4,2,24,10", "--group", "A=3@low_level", "--when",
        "A>=1"},
       "in --group 'A=3@low_level': 3 cards, more than the 2 low_level of the deck 4,2,24,10 "
       "(see 'zanberg --help')"},
      {{"--deck", "4,12,14,10", "--deck", "4,6,24,10", "--group", "A=3@low_level", "--group",
        "B=4@low_level", "--when", "A>=1"},
       "the groups of low_level hold 7 cards, more than the 6 of the deck 4,6,24,10 (see "
       "'zanberg --help')"},
      {with({"--group", "A=3@low_level", "--group", "A=1@spells", "--when", "A>=1"}),
       "the group name 'A' given twice (see 'zanberg --help')"},
      {tooManyGroups, "more than 16 groups (see 'zanberg --help')"},
      {tooManyRoles, "more than 8 roles (see 'zanberg --help')"},
      {with({"--role", "R=traps"}), "--role needs --when or --tally (see 'zanberg --help')"},
      {{"--tally", "traps"}, "--tally needs --deck (see 'zanberg --help')"},
      {with({"--tally", "traps>=1"}),
       "in --tally 'traps>=1': a tally counts a sum, not a comparison at column 6"},
      {with({"--tally", "1 + traps"}),
       "in --tally '1 + traps': a tally counts cards: names, without counts at column 1"},
      {with({"--group", "A=3@low_level", "--role", "A=traps", "--when", "A>=1"}),
       "the role name 'A' given twice (see 'zanberg --help')"},
      {with({"--role", "初動=A,traps", "--when", "初動>=1"}),
       "in --role '初動=A,traps': unknown member 'A': a group's name or a kind (see 'zanberg "
       "--help')"},
      {with({"--role", "R=traps,", "--when", "R>=1"}),
       "in --role 'R=traps,': a member is a group's name or a kind (see 'zanberg --help')"},
      {with({"--role", "and=traps", "--when", "traps>=1"}),
       "the role name 'and' is a word of the conditions (see 'zanberg --help')"},
      {with({"--role", "traps", "--when", "traps>=1"}),
       "invalid role 'traps' in --role: NAME=MEMBER,MEMBER,..., such as 初動=A,B (see 'zanberg "
       "--help')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Options options = parse(c.arguments);
    EXPECT_EQ(options.action, Options::Action::refuse);
    // Only the first fault is compared, so a row may hold later ones, such as the lone "(" after
    // "traps>".
    EXPECT_EQ(firstFault(options).line.english, c.error);
  }
  // One fault for the groups beyond the most, however many.
  EXPECT_EQ(parse(tooManyGroups).faults.size(), 1u);
}

// Every fault in Japanese, as a Japanese locale shows it: each message's own words, and what
// the user wrote quoted as it came.
// Every fault is named in both languages, each one line; a few are pinned in Japanese whole.
TEST(Options, NameEachFaultInBothLanguages) {
  struct Case {
    std::vector<std::string> arguments;
    const char* japanese;  // nullptr: not pinned
  };
  // The rows go through the different kinds of fault; most are left unpinned and checked only by
  // the general rules in the loop. The last two put a control character and a lone byte that is
  // not valid UTF-8 into a condition, and both must still give a message of one line.
  const Case cases[] = {
      {{"--deck", "4,12,14,A"}, nullptr},
      {{"--deck", "4,12,14"}, nullptr},
      {{"--deck", "4,12,14,9"}, "39枚のデッキ：デッキは40枚から60枚です（zanberg --help を参照）"},
      {{"extra"}, nullptr},
      {{"--deck"}, nullptr},
      {{"--deck", "4,12,14,10", "--hand", "5", "--hand", "6"}, nullptr},
      {{"--deck", "4,12,14,10", "--hand", "21"}, nullptr},
      {{"--deck", "4,12,14,10", "--format", "xml"},
       "知らない形式「xml」：text、csv、json、jsonl、list、csv-ja のどれかです（zanberg --help "
       "を参照）"},
      {{"--color"}, nullptr},
      {{"-x"}, nullptr},
      {{"--hand", "6"}, nullptr},
      {{"--format", "csv"}, nullptr},
      {{"--deck", "4,12,14,10", "--group", "A=1@spells"}, nullptr},
      {{"--when", "A>=1"}, nullptr},
      {{"--deck", "4,12,14,10", "--group", "A3@spells"}, nullptr},
      {{"--deck", "4,12,14,10", "--group", "3A=1@spells"}, nullptr},
      {{"--deck", "4,12,14,10", "--group", "Traps=1@spells"}, nullptr},
      {{"--deck", "4,12,14,10", "--group", "A=1@spells", "--group", "A=1@traps"}, nullptr},
      {{"--deck", "4,12,14,10", "--group", "A=61@spells"}, nullptr},
      {{"--deck", "4,12,14,10", "--group", "A=1@magic"},
       "--group の知らない種類「magic」：上級モンスター、下級モンスター、魔法、罠"
       "のどれかです（zanberg --help を参照）"},
      {{"--deck", "4,12,14,10", "--group", "A=13@low_level", "--when", "A>=1"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", std::string(257, '(')}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "traps>=1 |"},
       "--when 「traps>=1 |」：11文字目：ここには「罠>=1」のような条件を書きます"},
      // A group's kind by its Japanese name, the names quoted in corner brackets.
      {{"--deck", "4,12,14,10", "--group", "A=1@spells", "--group", "A=1@traps", "--when", "A>=1"},
       "グループ名「A」が2回あります（zanberg --help を参照）"},
      {{"--deck", "4,12,14,10", "--when", "(traps>=1"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "traps"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "traps>=x"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "traps+>=1"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "cards>=1"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "4*traps>=1"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "distinct(traps)>=1"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "apart(traps<=1)"}, nullptr},
      {{"--deck", "4,12,14,10", "--role", "R=traps", "--role", "R=spells", "--when", "R>=1"},
       nullptr},
      {{"--deck", "4,12,14,10", "--role", "R=X", "--when", "R>=1"}, nullptr},
      {{"--deck", "4,12,14,10", "--role", "R=traps"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "traps>=1)"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "traps>=1 ?"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "traps>=1 \x01"}, nullptr},
      {{"--deck", "4,12,14,10", "--when", "traps>=1 \xe9"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Options options = parse(c.arguments);
    EXPECT_EQ(options.action, Options::Action::refuse);
    const std::string& english = firstFault(options).line.english;
    const std::string& japanese = firstFault(options).line.japanese;
    EXPECT_FALSE(english.empty());
    // A message with no byte of 0x80 or above is pure ASCII and so cannot be Japanese. The cast
    // matters where char is signed: such bytes are negative there, and the comparison would fail
    // for every one of them.
    EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        << "Japanese: " << japanese;
    EXPECT_EQ(english.find('\n'), std::string::npos);
    EXPECT_EQ(japanese.find('\n'), std::string::npos);
    // The fault alone, for a form, in both languages too.
    EXPECT_FALSE(firstFault(options).problem.english.empty()) << english;
    EXPECT_FALSE(firstFault(options).problem.japanese.empty()) << english;
    // The null check is required and not only a way to skip rows: comparing a std::string with a
    // null pointer is undefined.
    if (c.japanese != nullptr) {
      EXPECT_EQ(japanese, c.japanese);
    }
  }
  // One comparison and sixteen more make 17. The first 16 take 8 + 15 * 9 = 143 characters and the
  // next '|' is number 144, so the fault lies at 145, where the seventeenth comparison begins.
  std::string seventeen = "traps>=1";
  for (int i = 1; i < 17; ++i) seventeen += "|traps>=1";
  EXPECT_EQ(firstFault(parse({"--deck", "4,12,14,10", "--when", seventeen})).line.japanese,
            "--when 「" + seventeen + "」：145文字目：比較が16個を超えています");
}

// The language of the messages: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty decides, and only a Japanese one gives Japanese.
TEST(Language, FollowsTheFirstLocaleVariableThatIsSet) {
  // A null pointer is a variable that is not set, and "" is one that is set but empty. Both pass
  // the decision on to the next variable.
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    text::Language language;
  };
  using enum text::Language;
  // A value is judged by its start: "ja" alone, with any of the encodings shown, and even "jam"
  // give Japanese. Case matters, so "JA_JP" gives English. In the row with "C" for LC_ALL the
  // search ends there, although LANG is Japanese.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, english},
      {nullptr, nullptr, "ja_JP.UTF-8", japanese},
      {nullptr, nullptr, "ja", japanese},
      {nullptr, nullptr, "ja_JP.SJIS", japanese},
      {nullptr, nullptr, "en_US.UTF-8", english},
      {nullptr, nullptr, "C", english},
      {nullptr, nullptr, "jam", japanese},
      {nullptr, nullptr, "JA_JP", english},
      {"C", nullptr, "ja_JP.UTF-8", english},
      {"", nullptr, "ja_JP.UTF-8", japanese},
      {"", "", "ja_JP.UTF-8", japanese},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", japanese},
      {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", english},
      {"ja_JP.eucJP", "en_US.UTF-8", "C", japanese},
  };
  for (const Case& c : cases) {
    // The lookup is passed in as a function, so the test can try each combination without changing
    // the environment of the process. It captures c by reference and is used only within this turn
    // of the loop.
    const auto variable = [&](const char* name) -> const char* {
      // A string_view compares characters; comparing two const char* with == would compare
      // addresses.
      const std::string_view wanted = name;
      if (wanted == "LC_ALL") return c.all;
      if (wanted == "LC_MESSAGES") return c.messages;
      if (wanted == "LANG") return c.lang;
      // Answering Japanese here is a trap: if another variable were consulted, the first row, with
      // all three unset, would turn Japanese and fail.
      return "ja_JP.UTF-8";  // no other variable counts
    };
    // The message replaces null pointers with "-", since streaming a null const char* is not
    // allowed.
    EXPECT_EQ(languageOfLocale(variable), c.language)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace zanberg

namespace zanberg {
namespace {

// Names in the player's own script, as a Japanese keyboard types them: taken, or refused with
// the character at fault and its column.
TEST(PlayersWords, GroupNamesOfEveryScriptThatCp932Writes) {
  struct Case {
    std::string group;
    const char* fault;  // the start of the English line; nullptr: taken
  };
  // Lengths and columns count characters, not bytes. The name of 32 characters takes 96 bytes in
  // UTF-8 and is taken, one more is refused, and the faulty character after "初" is at column 2
  // although that sign is three bytes long. A refused name is quoted as typed, so "１A" keeps its
  // full-width digit. "モンスター" is a word of the conditions but not a kind a group can have.
  const Case cases[] = {
      {"初動=3@low_level", nullptr},
      {"サーチ=2@魔法", nullptr},
      {"ﾊﾝﾄﾞ=2@罠", nullptr},  // half-width katakana
      {"ひきがね=1@上級モンスター", nullptr},
      {"Ωβ=1@spells", nullptr},
      {"Жук=1@spells", nullptr},
      {"Ａ１=1@spells", nullptr},             // full-width Latin and digits, read as A1
      {"初動＝３＠下級モンスター", nullptr},  // full-width signs too
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二=1@traps", nullptr},  // 32
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三=1@traps",
       "invalid group name '一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三'"},
      {"１A=1@spells",
       "invalid group name '１A' in --group: a letter, then letters, digits, "
       "'_' or '・', at most 32 in all: '１' at column 1"},
      {"初-動=1@spells",
       "invalid group name '初-動' in --group: a letter, then letters, "
       "digits, '_' or '・', at most 32 in all: '-' at column 2"},
      {"初😀=1@spells",
       "invalid group name '初😀' in --group: a letter, then letters, digits, "
       "'_' or '・', at most 32 in all: '😀' at column 2"},
      {"罠=1@spells", "the group name '罠' is a word of the conditions"},
      {"モンスター=1@spells", "the group name 'モンスター' is a word of the conditions"},
      {"かつ=1@spells", "the group name 'かつ' is a word of the conditions"},
      {"または=1@spells", "the group name 'または' is a word of the conditions"},
      {"A=1@モンスター", "unknown kind 'モンスター' in --group"},
      {"A=1@マジック", "unknown kind 'マジック' in --group"},
  };
  for (const Case& c : cases) {
    // The condition is there because a group without --when or --tally is a fault in itself. It
    // names only a kind, so it holds whatever becomes of the group's name.
    const Options options = parse({"--deck", "20,12,14,14", "--group", c.group, "--when", "罠>=1"});
    if (c.fault == nullptr) {
      EXPECT_EQ(options.action, Options::Action::table)
          << c.group << ": " << firstFault(options).line.english;
      // The remaining checks need a text to compare with, and c.fault is null for the names that
      // are taken.
      continue;
    }
    EXPECT_EQ(options.action, Options::Action::refuse) << c.group;
    EXPECT_TRUE(firstFault(options).line.english.starts_with(c.fault))
        << firstFault(options).line.english;
  }
}

// Each full-width form, and each of ≧ ≦ ≠, reads as its ASCII twin, and the condition is kept
// as given.
TEST(PlayersWords, FullWidthFormsReadAsTheirAsciiTwins) {
  struct Case {
    const char* given;
    const char* ascii;
  };
  // Each pair is compared by what it counts, not by its text, so the ASCII side may use another
  // name for a group: "初動" on the left is B on the right. The last row has ideographic spaces
  // around the condition.
  const Case cases[] = {
      {"Ａ＞＝１", "A>=1"},
      {"A≧1", "A>=1"},
      {"A≦1", "A<=1"},
      {"A≠1", "A!=1"},
      {"Ａ＜２　｜　罠＝０", "A<2 | traps=0"},
      {"！（A＝0）", "!(A=0)"},
      {"A＋罠＞２", "A+traps>2"},
      {"初動>=1 または 罠>=1", "B>=1 or traps>=1"},
      {"初動>=1 かつ 下級モンスター<4", "B>=1 and low_level<4"},
      {"\u3000A>=1\u3000", "A>=1"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> groups = {"--group", "A=2@spells", "--group",
                                             "初動=3@low_level"};
    // These must match the groups above in order, count and kind; only the name differs. The
    // comparison below uses one set of parts for both conditions and would mean nothing otherwise.
    const std::vector<std::string> asciiGroups = {"--group", "A=2@spells", "--group",
                                                  "B=3@low_level"};
    std::vector<std::string> given = {"--deck", "4,12,14,10"};
    given.insert(given.end(), groups.begin(), groups.end());
    given.insert(given.end(), {"--when", c.given});
    std::vector<std::string> ascii = {"--deck", "4,12,14,10"};
    ascii.insert(ascii.end(), asciiGroups.begin(), asciiGroups.end());
    ascii.insert(ascii.end(), {"--when", c.ascii});
    const Options a = parse(given);
    const Options b = parse(ascii);
    // Both lines must be accepted before decks[0] and conditions[0] are read below.
    ASSERT_EQ(a.action, Options::Action::table) << c.given << ": " << firstFault(a).line.english;
    ASSERT_EQ(b.action, Options::Action::table) << c.ascii;
    // The parts come from the first line alone. They serve both conditions because the two lines
    // have the same deck and equal groups in the same order.
    const std::vector<int> parts = deckParts(a.table.decks[0].lowest(), cardGroups(a.table.groups));
    // The smallest and the largest hand allowed, and one between them. Two different conditions
    // could agree by chance at one size, so three are tried.
    for (const int hand : {1, 5, 20}) {
      EXPECT_EQ(countHands(parts, a.table.conditions[0].condition, hand).hands,
                countHands(parts, b.table.conditions[0].condition, hand).hands)
          << c.given;
    }
    // The text stays full-width and is not rewritten to ASCII; only the ideographic spaces at its
    // ends are removed, which the last row expects. The string_view makes == compare characters
    // rather than addresses.
    EXPECT_EQ(a.table.conditions[0].text,
              std::string_view(c.given) == "\u3000A>=1\u3000" ? "A>=1" : std::string(c.given));
  }
  // The deck, the hands and a group's count in full-width forms.
  const Options wide = parse({"--deck", "４，１２，１４，１０", "--hand", "５，６－７"});
  ASSERT_EQ(wide.action, Options::Action::table) << firstFault(wide).line.english;
  // The third count of a deck is its spells, so this also shows that the full-width commas split
  // the list in the right places.
  EXPECT_EQ(wide.table.decks[0].lowest().count(CardKind::spells), 14);
  EXPECT_EQ(handsOf(wide.table), (std::vector<std::string>{"5", "6", "7"}));
  // A range's dash as Japanese write it, the full-width tilde or the wave dash, in a deck, the
  // hands and a group's count.
  for (const char* dash : {"\uFF5E", "\u301C"}) {
    // A std::string is needed to build the arguments below, because + cannot join a literal to a
    // const char*.
    const std::string d = dash;
    const Options ranged =
        parse({"--deck", "4,12,14,10" + d + "11", "--hand", "5" + d + "6", "--group",
               "初動=1" + d + "3@下級モンスター", "--when", "初動>=1"});
    ASSERT_EQ(ranged.action, Options::Action::table) << firstFault(ranged).line.english;
    // A range in a deck keeps its two ends, here 10 and 11 for the fourth count, and so does a
    // group's count. A range of hands is spread out into single sizes instead, as the next line
    // shows.
    EXPECT_EQ(ranged.table.decks[0].counts[3].high, 11);
    EXPECT_EQ(handsOf(ranged.table), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(ranged.table.groups[0].counts.low, 1);
    EXPECT_EQ(ranged.table.groups[0].counts.high, 3);
  }
  // A column counts the characters of the condition as given.
  const Options fault = parse({"--deck", "4,12,14,10", "--when", "罠≧１｜"});
  // The condition has four characters, so the text breaks off at column 5. Counting bytes would
  // give 13, and counting after "≧" had become ">=" would give 6.
  EXPECT_EQ(firstFault(fault).line.english,
            "in --when '罠≧１｜': a comparison expected at column 5");
  // The column is also kept as a number of its own, so a form need not pick it out of the message.
  EXPECT_EQ(firstFault(fault).column, 5u);
}

// Every fault of the command line names its option, which of its values, the value and the
// column where each has one, and the fault alone, in both languages.
TEST(PlayersWords, FaultsThatAFormCanPlace) {
  // The index counts the uses of that one option from 1: the second --when is 2 however many other
  // options stand before it. When a fault belongs to no option, the index in the row is only a
  // filler.
  struct Case {
    std::vector<std::string> arguments;
    const char* option;  // nullptr: none
    std::size_t index;
    std::optional<std::size_t> column;
    const char* problem;
  };
  // The column counts within the option's value: in "4,12,x,10" the x is the sixth character, and
  // in "A=13@low_level" the count starts at the third. Where the value as a whole is wrong, such
  // as a deck of 39 cards, there is no column. Groups that only together exceed a kind are placed
  // at the deck, since no single group is to blame.
  const Case cases[] = {
      {{"--deck", "4,12,14,10", "--group", "A=3@low_level", "--when", "A>=1", "--when", "A>=1 |"},
       "--when",
       2,
       7,
       "a comparison expected"},
      {{"--deck", "4,12,14,9"},
       "--deck",
       1,
       std::nullopt,
       "a deck holds 40 to 60 cards (this one 39)"},
      {{"--deck", "4,12,14,10", "--deck", "4,12,x,10"},
       "--deck",
       2,
       6,
       "a count is a whole number from 0 to 60"},
      {{"--deck", "4,12,14,10", "--group", "A=3@low_level", "--group", "初-動=1@spells", "--when",
        "A>=1"},
       "--group",
       2,
       2,
       "a letter, then letters, digits, '_' or '・', at most 32: '-' at column 2"},
      {{"--deck", "4,12,14,10", "--hand", "21"},
       "--hand",
       1,
       std::nullopt,
       "a whole number from 1 to 20, or a list of them and rising ranges, such as 5,7-9"},
      {{"--deck", "4,12,14,10", "--format", "xml"},
       "--format",
       1,
       1,
       "text, csv, json, jsonl, list or csv-ja"},
      {{"--deck", "4,12,14,10", "--group", "A=13@low_level", "--when", "A>=1"},
       "--group",
       1,
       3,
       "13 cards, more than the 12 low_level of the deck 4,12,14,10"},
      {{"--deck", "4,12,14,10", "--group", "A=7@low_level", "--group", "B=6@low_level", "--when",
        "A>=1"},
       "--deck",
       1,
       std::nullopt,
       "the groups of low_level hold 13 cards, more than the deck's 12"},
      {{"--when", "A>=1"}, nullptr, 0, std::nullopt, "a condition needs a deck (--deck)"},
      {{"--color"}, nullptr, 0, std::nullopt, "an unknown option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const Options options = parse(c.arguments);
    ASSERT_EQ(options.action, Options::Action::refuse);
    const CommandLineFault& fault = firstFault(options);
    // Both sides turn "no option" into an empty string, so a fault that names an option where none
    // is expected fails too.
    EXPECT_EQ(fault.option.value_or(""), c.option == nullptr ? "" : c.option);
    if (c.option != nullptr) {
      EXPECT_EQ(fault.index, c.index);
      EXPECT_TRUE(fault.value.has_value());
    }
    // Two optionals are compared, so a column reported where the row has none is a failure as
    // well.
    EXPECT_EQ(fault.column, c.column);
    EXPECT_EQ(fault.problem.english, c.problem);
    EXPECT_FALSE(fault.problem.japanese.empty());
  }
  // This passes when jsonFaults is true: the format is still read and obeyed although the deck
  // before it, with 39 cards, is at fault.
  EXPECT_FALSE(parse({"--deck", "4,12,14,9", "--format", "json"}).jsonFaults == false);
}

// The arguments read in CP932, as under a Shift_JIS locale, and bytes that are no character
// in each encoding.
TEST(PlayersWords, ArgumentsInTheLocalesEncoding) {
  // The string needs a name of its own: the array below keeps only a pointer to its characters,
  // and a temporary would be gone before the words are read.
  const std::string cp932Name = testing::cp932("初動=3@下級モンスター");
  const char* words[] = {"--group", cp932Name.c_str(), "--when", "\xE3\xA9>=1"};  // 罠>=1
  const CommandLineWords read = wordsInEncoding(words, text::Encoding::cp932);
  ASSERT_FALSE(read.bad);
  // The words come back as UTF-8, at the same positions as they were given, so the rest of the
  // program can compare them with its own literals.
  EXPECT_EQ(read.words[1], "初動=3@下級モンスター");
  EXPECT_EQ(read.words[3], "罠>=1");
  const char* badCp932[] = {"--when", "A>=1 \x81"};  // a lead byte at the end
  const CommandLineWords cut = wordsInEncoding(badCp932, text::Encoding::cp932);
  // Asserted before bad is dereferenced, as further down. Both numbers here start at 0, unlike the
  // columns and indexes of the faults: the second word is 1, and after the five bytes of "A>=1 "
  // the cut character is at byte 5.
  ASSERT_TRUE(cut.bad);
  EXPECT_EQ(cut.bad->word, 1u);
  EXPECT_EQ(cut.bad->byte, 5u);
  // 0xE7 opens a character of three bytes in UTF-8, but '>' cannot continue it. The fault is
  // placed at the byte that opens the character, so it is byte 0 of word 3.
  const char* badUtf8[] = {"--deck", "4,12,14,10", "--when", "\xE7>=1"};
  const CommandLineWords raw = wordsInEncoding(badUtf8, text::Encoding::utf8);
  ASSERT_TRUE(raw.bad);
  EXPECT_EQ(raw.bad->word, 3u);
  EXPECT_EQ(raw.bad->byte, 0u);
}

}  // namespace
}  // namespace zanberg
