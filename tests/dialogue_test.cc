// Whole dialogues, run in-process, against their expected transcripts.
//
// Each case is a pair of files in tests/transcripts: NAME.in, the bytes the user types, and
// NAME.out, what the program must write, kept as readable UTF-8. The build turns NAME.out into
// CP932 with iconv, and the program's output must equal that byte for byte. On a mismatch the
// actual output is left beside it as NAME.actual.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "program_output.h"
#include "test_support.h"

namespace zanberg {
namespace {

class Transcript : public ::testing::TestWithParam<const char*> {};

TEST_P(Transcript, OutputIsByteForByteTheExpectedOne) {
  const std::string name = GetParam();
  const std::string actual =
      testing::runDialogue(testing::readFile(testing::transcriptInput(name)));
  const std::string expected = testing::readFile(testing::transcriptOutput(name));
  std::size_t where = 0;
  EXPECT_TRUE(testing::isProgramOutput(expected, &where)) << "unknown text at byte " << where;
  if (actual == expected) return;
  const std::string actualPath = std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/" + name + ".actual";
  std::ofstream(actualPath, std::ios::binary) << actual;
  const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  ADD_FAILURE() << "output differs from " << testing::transcriptOutput(name) << " at byte "
                << (e - expected.begin()) << "; see " << actualPath << " (CP932)";
}

INSTANTIATE_TEST_SUITE_P(Dialogue, Transcript, ::testing::ValuesIn(testing::kTranscripts),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// The fuzzer's judge of what the program may write, which the transcripts above also pass.
TEST(ProgramOutput, RefusesWhatTheProgramCannotWrite) {
  const std::string menu = testing::runDialogue("4\n");
  EXPECT_TRUE(testing::isProgramOutput(menu));
  EXPECT_TRUE(testing::isProgramOutput(""));
  const std::string summary = std::string(text::kDeckSizeLine.before) + "40\n";
  EXPECT_TRUE(testing::isProgramOutput(summary));
  const std::string odds = std::string(text::kForm311Line.oddsText.before) + "-0.0" +
                           std::string(text::kForm311Line.oddsText.after);
  EXPECT_TRUE(testing::isProgramOutput(odds));

  const std::string refused[] = {
      menu + "x",
      menu.substr(0, menu.size() - 1),  // a text cut short
      std::string(text::kDeckSizeLine.before) + "inf\n",
      std::string(text::kDeckSizeLine.before) + "40.0\n",  // "%.0f" has no point
      std::string(text::kForm311Line.oddsText.before) + "nan" +
          std::string(text::kForm311Line.oddsText.after),
      std::string(text::kForm311Line.oddsText.before) + "1.25" +
          std::string(text::kForm311Line.oddsText.after),
      "\x82\x51",  // a full-width 2
  };
  for (const std::string& output : refused) {
    EXPECT_FALSE(testing::isProgramOutput(output)) << output;
  }
}

}  // namespace
}  // namespace zanberg
