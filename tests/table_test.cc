// The odds table of the command line: its percentages, its agreement with the dialogue, and
// the text table as a person reads it.
#include "table/odds_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"
#include "test_support.h"
#include "text/texts.h"

namespace zanberg {
namespace {

TEST(TablePercent, IsCorrectlyRoundedHalfToEven) {
  struct Case {
    std::uint64_t hands;
    std::uint64_t allHands;
    std::string expected;
  };
  const Case cases[] = {
      {1, 128, "0.7812"},  // 0.78125: a tie, to the even 2
      {3, 128, "2.3438"},  // 2.34375: a tie, to the even 8
      {5, 128, "3.9062"},
      {1, 3, "33.3333"},
      {2, 3, "66.6667"},
      {1, 1, "100.0000"},
      {0, 7, "0.0000"},
      {4368, 658008, "0.6638"},
      {1, 4191844505805495, "0.0000"},  // choose(60, 20), the most hands there are
      {4191844505805494, 4191844505805495, "100.0000"},
      {2095922252902748, 4191844505805495, "50.0000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatPercent(c.hands, c.allHands), c.expected) << c.hands << " / " << c.allHands;
  }
}

TEST(TableRows, EverySplitOfTheHandAfterTheSixSummaryResults) {
  const WholeDeck deck{4, 12, 14, 10};
  for (const auto& [hand, rows] : {std::pair{1, 9}, {5, 27}, {6, 34}, {20, 237}}) {
    SCOPED_TRACE(::testing::Message() << hand << " cards");
    const std::vector<ExactResult> results = exactResults(deck, hand);
    ASSERT_EQ(results.size(), static_cast<std::size_t>(rows));
    std::uint64_t sum = 0;
    for (std::size_t i = 6; i < results.size(); ++i) sum += results[i].hands;
    EXPECT_EQ(sum, exactChoose(40, hand)) << "the splits are every hand once";
  }
  EXPECT_EQ(exactChoose(40, 5), 658008u);
  EXPECT_EQ(exactChoose(60, 20), 4191844505805495u);
  EXPECT_EQ(exactChoose(4, 5), 0u);
}

// The numbers that the dialogue prints for each result of a deck, in the order of its
// reports, "-" for a never text.
std::vector<std::string> dialogueFigures(const std::string& counts) {
  const std::vector<std::string> lines =
      testing::splitLines(testing::runDialogue("2\n" + counts + "\n1\n4\n"));
  std::vector<std::string> figures;
  const auto take = [&](const text::ResultLine& line) {
    const std::string never = testing::withoutLineEnd(line.neverText);
    const std::string before(line.oddsText.before.cp932);
    const std::string after = testing::withoutLineEnd(line.oddsText.after);
    for (const std::string& printed : lines) {
      if (printed == never) {
        figures.push_back("-");
        return;
      }
      if (printed.starts_with(before) && printed.ends_with(after)) {
        figures.push_back(printed.substr(before.size(), printed.size() - before.size() - after.size()));
        return;
      }
    }
    figures.push_back("missing");
  };
  for (const text::ResultLine& line : testing::kSummaryLines) take(line);
  for (const text::ResultLine& line : text::kDetailLines) take(line);
  return figures;
}

// For 5 cards the table's "once in" figures are the dialogue's, result by result.
TEST(TableRows, FiveCardsGiveTheDialoguesFigures) {
  const WholeDeck decks[] = {{4, 12, 14, 10}, {0, 4, 36, 0},   {20, 0, 0, 20},  {1, 0, 1, 38},
                             {10, 10, 5, 15}, {10, 10, 20, 5}, {15, 15, 15, 15}, {0, 2, 2, 36}};
  for (const WholeDeck& deck : decks) {
    const std::string counts = std::to_string(deck.highLevel) + " " +
                               std::to_string(deck.lowLevel) + " " + std::to_string(deck.spells) +
                               " " + std::to_string(deck.traps);
    SCOPED_TRACE(counts);
    const std::vector<std::string> csv =
        testing::splitLines(makeOddsTable({deck, 5, TableFormat::csv}, text::Encoding::cp932));
    std::vector<std::string> figures;
    for (std::size_t i = 1; i < csv.size(); ++i) {
      const std::string& line = csv[i];
      const std::string id = line.substr(0, line.find(','));
      if (id == "2-3-0" || id == "2-0-3") continue;  // no row in the detailed report
      const std::string onceIn = line.substr(line.rfind(',') + 1);
      figures.push_back(onceIn.empty() ? "-" : onceIn);
    }
    EXPECT_EQ(figures, dialogueFigures(counts));
  }
}

// The text table as it is kept in tests/tables, readable, and as CP932.
TEST(TableText, IsTheTableAsKeptInBothEncodings) {
  const TableRequest secondPlayer{{4, 12, 14, 10}, 6, TableFormat::text};
  EXPECT_EQ(makeOddsTable(secondPlayer, text::Encoding::utf8),
            testing::readFile(ZANBERG_SOURCE_DIR "/tests/tables/going_second.out"));
  EXPECT_EQ(makeOddsTable(secondPlayer, text::Encoding::cp932),
            testing::readFile(std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/table_going_second.out"));
}

// Every line fits in 80 columns, a CP932 byte being a column, with the longest numbers there
// are: 20 cards out of 60, and a split of one hand.
TEST(TableText, FitsInEightyColumns) {
  const std::string table =
      makeOddsTable({{20, 0, 20, 20}, 20, TableFormat::text}, text::Encoding::cp932);
  ASSERT_NE(table.find("4191844505805495.0"), std::string::npos);
  for (const std::string& line : testing::splitLines(table)) {
    EXPECT_LE(line.size(), 80u) << line;
  }
}

// The real program: CSV with the platform's line ends, the text table in UTF-8 when asked.
TEST(TableProgram, WritesTheTableToStandardOutput) {
  const std::vector<std::string> arguments = {"--deck", "4,12,14,10", "--hand", "6"};
  std::vector<std::string> csv = arguments;
  csv.insert(csv.end(), {"--format=csv"});
  const testing::ProgramRun run = testing::runProgram("", csv);
  ASSERT_EQ(run.exitCode, 0) << whyNoExitCode(run) << run.errors;
#ifdef _WIN32
  EXPECT_TRUE(run.output.starts_with("result,hands,all_hands,percent,once_in\r\n")) << run.output;
#else
  EXPECT_TRUE(run.output.starts_with("result,hands,all_hands,percent,once_in\n")) << run.output;
#endif
  EXPECT_NE(run.output.find("3-2-1,509600,3838380,13.2764,7.5"), std::string::npos);

  std::vector<std::string> utf8 = arguments;
  utf8.push_back("-u");
  const testing::ProgramRun table = testing::runProgram("", utf8);
  ASSERT_EQ(table.exitCode, 0) << whyNoExitCode(table);
  std::string expected = testing::readFile(ZANBERG_SOURCE_DIR "/tests/tables/going_second.out");
#ifdef _WIN32
  std::string crlf;
  for (const char c : expected) {
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  expected = crlf;
#endif
  EXPECT_TRUE(table.output == expected) << table.output;
}

}  // namespace
}  // namespace zanberg
