/*
 * Keeps the command line's options in one fixed table and builds the help texts from it as
 * strings, which the caller writes. The parser looks each word up through findOption and asks
 * takesValue whether a value belongs to it, so a row's fields decide how the command line is split
 * as well as what the help shows. usage and optionNames walk the same rows in the same order, and
 * wrapped lays out their running text. The table is built at the first call that needs it and
 * stays unchanged, so the pointers and the span handed out remain valid. Most figures in the texts
 * come from the limits that the parsing checks, so a changed limit shows in the help by itself.
 */
#include "program/option_table.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "odds/deck.h"
#include "odds/hands.h"
#include "odds/limits.h"
#include "odds/samples.h"
#include "query/grammar.h"
#include "query/kinds.h"
#include "table/odds_table.h"
#include "text/message.h"
#include "version.h"

namespace zanberg {

namespace {

using text::decimal;

// The usage's layout: an option's help starts at kHelpColumn, every line within kUsageWidth.
constexpr std::size_t kHelpColumn = 21;
// An option's help has 79 - 21 = 58 columns of each line. A single word longer than that runs past
// the width, since wrapped never cuts one.
constexpr std::size_t kUsageWidth = 79;

// words wrapped within kUsageWidth columns, the first line going on from column and the others
// starting at indent; a line end after the last.
std::string wrapped(std::string_view words, std::size_t indent, std::size_t column) {
  // The caller has already written the first column characters of the line: they are only counted
  // here, not written. Columns are counted in bytes, which is right for ASCII words alone. words
  // must hold no line end, since only blanks part words and a line end would be counted as part of
  // one.
  std::string out;
  bool started = false;  // a word on this line already
  for (std::size_t at = 0; at < words.size();) {
    // For the last word find gives npos, which min turns into the end of words.
    const std::size_t end = std::min(words.find(' ', at), words.size());
    const std::string_view word = words.substr(at, end - at);
    // The 1 is the blank before the word. At column 70 a word of 8 still fits (70 + 1 + 8 = 79),
    // while one of 9 would make 80 and goes to the next line. Without started, a word too long for
    // any line would leave an empty line before it.
    if (started && column + 1 + word.size() > kUsageWidth) {
      out += '\n';
      out.append(indent, ' ');
      // The indent counts as written, and with started false the next word follows it with no
      // blank of its own.
      column = indent;
      started = false;
    }
    if (started) {
      out += ' ';
      // The blank takes a column too; left uncounted, a line of many short words would run past
      // the width.
      ++column;
    }
    out += word;
    column += word.size();
    started = true;
    // Skips the blank after the word. After the last word at is one past the size, which ends the
    // loop. Two blanks in a row give an empty word between them, so both blanks are kept within a
    // line.
    at = end + 1;
  }
  // Written even when words is empty, which gives an empty line.
  return out + "\n";
}

// A paragraph of the usage: words wrapped from the first column.
std::string paragraph(std::string_view words) { return wrapped(words, 0, 0); }

// The formats as the usage names them, each with what it writes.
std::string formatsWords() {
  std::string words;
  for (std::size_t i = 0; i < std::size(kTableFormats); ++i) {
    // The separator goes before each name but the first, and the one before the last name is " or
    // ": three names a, b and c give "a, b or c".
    if (i > 0) words += i + 1 == std::size(kTableFormats) ? " or " : ", ";
    words += kTableFormats[i].name;
    // A format with nothing to tell about it is given by its name alone, without empty brackets.
    if (!kTableFormats[i].about.empty()) words += " (" + std::string(kTableFormats[i].about) + ")";
  }
  return words;
}

// The one table behind every function here. Whatever its initializer calls, such as formatsWords,
// must not come back to optionTable or findOption: entering a static's initialization again while
// it runs is undefined behaviour.
const std::vector<OptionInfo>& optionTable() {
  // Each row gives the name, the letter (0 for none), the value's name, the completion's offer and
  // the help. A value's name that is not empty makes the parser take the text after "=" or the
  // whole next word, so filling or emptying it changes the parsing. A new row also needs its
  // branch in readOption, which compares the full name; without one the option is accepted and
  // does nothing. The help is a string of its own because limits are joined into it, while the
  // other texts are views of literals.
  static const std::vector<OptionInfo> options = {
      {"--utf-8", 'u', "", "", "write the dialogue, or the text table, in UTF-8"},
      {"--cp932", 0, "", "", "write them in Shift_JIS (CP932)"},
      {"--help", 'h', "", "",
       "show this help and exit, whatever else the command line holds (-h: a synopsis)"},
      {"--version", 0, "", "", "show the version and exit"},
      {"--describe", 0, "", "",
       "write what the tables take, the kinds, the limits and the words of the conditions, as "
       "JSON for programs, with the decks, groups and roles of the rest of the command line"},
      {"--check", 0, "", "",
       "check the rest of the command line, report every fault it has and write nothing else"},
      {"--deck", 0, "H,L,S,T", "",
       "write every result of this deck instead of the dialogue: the six summary results and "
       "every split of the hand into monsters, spells and traps, each with its hands, "
       "percentage and once-in figure; the counts are whole numbers from 0 to " +
           decimal(kMaxDeckCards) + ", " + decimal(kMinDeckCards) + " to " +
           decimal(kMaxDeckCards) +
           " cards in all, separated by commas or blanks; again for another deck (a count may "
           "be a range, see below)"},
      {"--hand", 0, "LIST", "hands",
       "cards in the hand, " + decimal(kMinHandCards) + " to " + decimal(kMaxHandCards) +
           " (default " + decimal(kHandSize) + "; " + decimal(kSecondHandSize) +
           " going second), or a list of them and of ranges, such as 5,6 or 1-" +
           decimal(kMaxHandCards) + ": a table for each"},
      {"--format", 0, "F", "formats", formatsWords()},
      {"--group", 0, "NAME=COUNT@KIND", "kinds",
       "COUNT cards of the kind KIND (" + kindIds(", ", " or ") +
           ") are the group NAME, counted apart (COUNT may be a range, see below); NAME is a "
           "letter of any script that Shift_JIS writes (kana and kanji too), then letters, "
           "digits, _ or the middle dot (U+30FB), at most " +
           std::to_string(kMaxNameLength) +
           ", or in Japanese corner brackets any of them but a "
           "control character, blanks too, as a deck list's card name; at most " +
           decimal(kMaxGroups) + " groups"},
      {"--role", 0, "NAME=MEMBER,...", "",
       "the role NAME counts the cards of its members, groups or kinds, each card once; roles "
       "may share members; NAME as a group's; at most " +
           decimal(kMaxRoles) + " roles"},
      {"--when", 0, "CONDITION", "",
       "a row of the hands that meet the condition, in place of the standard results; again "
       "for another row, at most " +
           decimal(kMaxConditions)},
      {"--tally", 0, "SUM", "",
       "the hands of every value of the sum, and its mean; at most " + decimal(kMaxTallies)},
      {"--given", 0, "CONDITION", "",
       "count every row of --when and --tally among the hands that meet the condition: each "
       "percentage and once-in figure is of those hands, and the mean of a tally too"},
      {"--list", 0, "FILE", "files",
       "the deck as a list, in place of --deck and --group (- for standard input): a card a "
       "line, COUNT NAME @KIND ROLE..., such as 3 Steel Scout @low_level starter; or under a "
       "heading of its kind, [low_level] or a Japanese one in corner brackets, the count "
       "before or after the name and the roles after a /, such as Steel Scout x3 / starter; a "
       "line of a count alone counts cards only as their kind; in UTF-8 or Shift_JIS; a name "
       "that is not one word is written in Japanese corner brackets in a condition; "
       "--format list writes a run's deck as such a list"},
      {"--sample", 0, "N", "",
       "N hands drawn at random (at most " + decimal(kMaxSamples) +
           ") among those that meet the first --when, or among all hands; each hand has "
           "the same chance"},
      {"--seed", 0, "S", "",
       "the seed of --sample, a whole number (1 by default): the same seed gives the same "
       "hands on every platform"},
      {"--max-work", 0, "STEPS", "",
       "refuse a count that would take more than STEPS steps of about a nanosecond, at most " +
           std::to_string(kMaxCountWork) + ", the default"},
  };
  // A reference to the static itself, not a copy: findOption returns addresses of its elements,
  // which a copy would leave dangling.
  return options;
}

// The options' names as the synopsis lists them: "-u, --utf-8, --cp932, ...".
std::string optionNames() {
  std::string names;
  for (const OptionInfo& option : optionTable()) {
    if (!names.empty()) names += ", ";
    // The string must come first: a literal "-" plus a char would move a pointer instead of
    // joining text. With the letter before the name, the list begins "-u, --utf-8, --cp932, -h,
    // --help".
    if (option.letter != 0) names += std::string("-") + option.letter + ", ";
    names += option.name;
  }
  return names;
}

// The lines at the head of the usage and the synopsis.
std::string usageLines() {
  // clang-format off
  return "Usage: zanberg [-u | --cp932]\n"
         "  or:  zanberg --deck H,L,S,T... [--hand LIST] [--format F] [-u | --cp932]\n"
         "  or:  zanberg --deck H,L,S,T... [--group NAME=COUNT@KIND...]\n"
         "               [--role NAME=MEMBER,...] --when CONDITION... [--tally SUM...]\n"
         "               [--given CONDITION] [--hand LIST] [--format F]\n"
         "               [--sample N [--seed S]] [--max-work STEPS] [-u | --cp932]\n"
         "  or:  zanberg --list FILE [--role ...] --when CONDITION... [--tally SUM...]\n"
         "  or:  zanberg --check ... | --describe ... | --help | -h | --version\n" +
         paragraph("Tells how often the opening hand of a " + decimal(kMinDeckCards) + " to " +
                   decimal(kMaxDeckCards) + " card deck takes certain forms.") +
         paragraph("Without --deck it runs the dialogue, in Japanese: choose from the title "
                   "menu, type the deck's numbers of high-level monsters, low-level monsters, "
                   "spells and traps, and read the odds of the " + decimal(kHandSize) +
                   "-card opening hand.");
  // clang-format on
}

// The relations' signs and the operators' words: ">=, <=, =, !=, > or <".
std::string relationSigns() {
  // The signs come in the order of kRelations, joined as formatsWords joins the formats, so a
  // relation added to that table appears in the help without a change here.
  std::string signs;
  for (std::size_t i = 0; i < std::size(kRelations); ++i) {
    if (i > 0) signs += i + 1 == std::size(kRelations) ? " or " : ", ";
    signs += kRelations[i].sign;
  }
  return signs;
}
std::string operatorText(const OperatorWords& words) {
  // Only the sign and the English word are given, as the usage is ASCII; it mentions the Japanese
  // twins in words.
  return std::string(words.sign) + " or " + std::string(words.english);
}

}  // namespace

// Unlike formatsWords, gives the bare names, for messages. The caller picks the separators because
// the languages differ: the parser passes ", " and " or " for English, and the Japanese list comma
// for both in Japanese. A single format would be written with neither.
std::string formatNames(std::string_view between, std::string_view beforeLast) {
  std::string names;
  for (std::size_t i = 0; i < std::size(kTableFormats); ++i) {
    if (i > 0) names += i + 1 == std::size(kTableFormats) ? beforeLast : between;
    names += kTableFormats[i].name;
  }
  return names;
}

// A view of the static table, so nothing is copied and it may be kept for the whole run.
std::span<const OptionInfo> commandLineOptions() { return optionTable(); }

// Matches whole names only: "--form" does not find "--format", and "--deck=4,12,14,10" finds
// nothing, so the parser cuts the name off at "=" before it asks.
const OptionInfo* findOption(std::string_view name) {
  for (const OptionInfo& option : optionTable()) {
    if (option.name == name) return &option;
    // A short name is exactly two characters, so "-uh" matches no row, and the parser asks for
    // "-u" and "-h" in turn. The test of the letter against 0 keeps rows without one from matching
    // a dash followed by a zero byte. "--" has two characters as well, but no row has "-" as its
    // letter, so it stays free to end the options.
    if (option.letter != 0 && name.size() == 2 && name[0] == '-' && name[1] == option.letter) {
      return &option;
    }
  }
  // The parser keeps this null in its GivenOption, and readOption turns it into the fault of an
  // unknown option.
  return nullptr;
}

// In English and ASCII, like the usage of most Unix tools: ASCII reads the same on every
// terminal and console.
std::string usage() {
  std::string out = usageLines() + "\n";
  for (const OptionInfo& option : optionTable()) {
    // Both beginnings are six characters wide, so the long names line up whether or not there is a
    // letter.
    std::string name =
        option.letter != 0 ? std::string("  -") + option.letter + ", " : std::string("      ");
    name += option.name;
    if (!option.value.empty()) name.append(" ").append(option.value);
    // At least one blank must part the name from its help. "      --deck H,L,S,T" is 20
    // characters, so 20 + 1 = 21 just fits and one blank follows; "      --when CONDITION" is 22,
    // so its help starts on the next line. The test also keeps the subtraction below, which is
    // unsigned, from wrapping round.
    if (name.size() + 1 > kHelpColumn) {
      out += name + "\n" + std::string(kHelpColumn, ' ');
    } else {
      out += name + std::string(kHelpColumn - name.size(), ' ');
    }
    // Either branch leaves the text at kHelpColumn, so the first line goes on from there and the
    // later ones are indented to the same column.
    out += wrapped(option.help, kHelpColumn, kHelpColumn);
  }
  const std::string deckSizes = decimal(kMinDeckCards) + " to " + decimal(kMaxDeckCards);
  out += '\n';
  // Each paragraph ends its own last line, so the "\n" added after it makes the empty line between
  // two. Running text goes through paragraph, while the examples further down are appended as they
  // stand, since wrapping would break up their lines; those must be kept within the width by hand.
  out += paragraph(
             "A condition compares two sums by " + relationSigns() +
             ", and joins comparisons with " + operatorText(kNot) + ", " + operatorText(kAnd) +
             ", " + operatorText(kOr) + ", and brackets; " + std::string(kNot.english) +
             " binds tightest, then " + std::string(kAnd.english) +
             ". A sum adds names, counts from 0 to " + decimal(kMaxDeckCards) + " and " +
             std::string(kDistinct.english) + "(NAME,...), a name or a " +
             std::string(kDistinct.english) + " with a weight from 1 to " + decimal(kMaxWeight) +
             " if wished (2*A); one side names a card. A name is a group, a role, a kind "
             "(its groups included) or " +
             std::string(kKindNames[kCardKinds].id) + " (" + kindIds(", ", " and ") +
             " that are monsters). A sum counts each card of the hand once, at the "
             "highest weight of its names that hold it; " +
             std::string(kDistinct.english) +
             " counts the groups named (a role standing for its groups) of which the hand "
             "holds a card. " +
             std::string(kApart.english) +
             "(NEED,...), each NEED a sum of names >= or > a count, at most " + decimal(kMaxNeeds) +
             " of them, holds when the hand's cards can be shared out so that each need "
             "has cards of its own; each set of its needs counts as a comparison. A "
             "condition holds at most " +
             std::to_string(kMaxConditionLength) + " characters and " + decimal(kMaxComparisons) +
             " comparisons. The kinds have Japanese names too, "
             "and the words Japanese twins; full-width forms read as their ASCII twins "
             "(see the manual page). The arguments are read in the locale's character set, "
             "Shift_JIS or UTF-8.") +
         "\n" +
         paragraph(
             "Every fault of the command line is reported, one line each, in the order of "
             "the command line; with --format json or jsonl each is one line of JSON on "
             "standard error.") +
         "\n" +
         paragraph(
             "A count of --deck or --group may be a rising range LOW-HIGH, such as 1-3: "
             "the tables are then written for every combination of the ranges' values, "
             "the range given first varying slowest, at most " +
             std::to_string(kMaxCombinations) +
             " combinations in one run. A group's range takes its cards from the rest of "
             "its kind, so the deck stays the same. A combination that is no deck (not " +
             deckSizes +
             " cards, or groups that do not fit) is left out, in the text with a line "
             "saying so; the text ends with a summary of each condition (or summary "
             "result): its percentage for each combination and hand size.") +
         "\n";
  // clang-format off
  out += "Example, going first and second with 4,12,14,10, as one CSV:\n"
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
         "\n";
  // clang-format on
  out += paragraph(
             "A terminal is given UTF-8, or Shift_JIS (CP932) when the character set of its "
             "locale is Shift_JIS; files and pipes are given CP932. A Windows console shows "
             "characters either way. The end of the input (Ctrl-D on a terminal, Ctrl-Z then "
             "Enter on Windows) ends the dialogue at any prompt. Error lines are Japanese when "
             "the first of LC_ALL, LC_MESSAGES and LANG that is set begins with ja.") +
         "\n" +
         paragraph(
             "Exit status: 0 when the dialogue ends or the tables, the help or the "
             "version are written, 1 when reading or writing failed, 2 for a bad command "
             "line, 3 when a count would take more work than --max-work allows (the "
             "tables before it written whole).");
  return out;
}

// Every option added to the table lengthens the list of names here, and every line added to
// usageLines counts too, against the 24 lines that the header promises.
std::string synopsis() {
  // The indent of 2 applies only to the lines after the first, which starts at column 0 with
  // "Options:".
  return usageLines() + "\n" + wrapped("Options: " + optionNames() + ".", 2, 0) + "\n" +
         paragraph("'zanberg --help' tells what each option does; 'man zanberg' tells more.");
}

// Ends its own line, as usage and synopsis do, so the caller adds nothing.
std::string versionLine() { return std::string("zanberg ") + std::string(kVersion) + "\n"; }

// Takes short names too, through findOption.
bool takesValue(std::string_view option) {
  const OptionInfo* found = findOption(option);
  // An unknown option counts as taking no value, so the parser does not swallow the word after it:
  // an unknown "--hnd" followed by "5" gives two faults, the unknown option and the unexpected
  // argument.
  return found != nullptr && !found->value.empty();
}

}  // namespace zanberg
