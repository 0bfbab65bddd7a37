// Whole dialogues, run in-process, against their expected transcripts.
//
// Each case is a pair of files in tests/transcripts: NAME.in, the bytes the user types, and
// NAME.out, what the program must write, kept as readable UTF-8. The build turns NAME.out into
// CP932 with iconv, and the program's output must equal that byte for byte; with the UTF-8
// encoding it must equal NAME.out itself. On a mismatch the actual output is left beside the
// expected one as NAME.actual.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "program_output.h"
#include "test_support.h"
#include "text/texts.h"
#include "version.h"

namespace zanberg {
namespace {

void expectSameBytes(const std::string& actual, const std::string& expectedPath,
                     const std::string& actualPath) {
  const std::string expected = testing::readFile(expectedPath);
  if (actual == expected) return;
  std::ofstream(actualPath, std::ios::binary) << actual;
  const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  ADD_FAILURE() << "output differs from " << expectedPath << " at byte " << (e - expected.begin())
                << "; see " << actualPath;
}

class Transcript : public ::testing::TestWithParam<std::string> {};

TEST_P(Transcript, OutputIsByteForByteTheExpectedOne) {
  const std::string& name = GetParam();
  const std::string input = testing::readFile(testing::transcriptInput(name));
  const std::string actual = testing::runDialogue(input);
  expectSameBytes(actual, testing::transcriptOutput(name),
                  testing::pathIn(ZANBERG_TRANSCRIPT_OUTPUTS, name, ".actual"));
  std::size_t where = 0;
  EXPECT_TRUE(testing::isProgramOutput(actual, &where)) << "unknown text at byte " << where;
}

TEST_P(Transcript, InUtf8ItIsTheTranscriptAsKept) {
  const std::string& name = GetParam();
  const std::string input = testing::readFile(testing::transcriptInput(name));
  expectSameBytes(testing::runDialogue(input, text::Encoding::utf8),
                  testing::transcriptUtf8Output(name),
                  testing::pathIn(ZANBERG_TRANSCRIPT_OUTPUTS, name, ".utf8.actual"));
}

INSTANTIATE_TEST_SUITE_P(Dialogue, Transcript, ::testing::ValuesIn(testing::transcriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

TEST(Transcripts, AreThere) { EXPECT_GE(testing::transcriptNames().size(), 24u); }

// The title names the version that the build gives the program and its packages.
TEST(TitleMenu, ShowsTheProgramsVersion) {
  const std::string title(text::kTitleMenu[0].utf8);
  EXPECT_NE(title.find("ver" + std::string(kVersion) + "\n"), std::string::npos) << title;
}

TEST(Changelog, NamesTheProgramsVersionFirst) {
  const std::string changelog = testing::readFile(ZANBERG_SOURCE_DIR "/doc/changelog");
  EXPECT_TRUE(changelog.starts_with("zanberg (" + std::string(kVersion) + ") "))
      << changelog.substr(0, 40);
}

// The fuzzer's judge of what the program may write, which the transcripts above also pass.
TEST(ProgramOutput, RefusesWhatTheProgramCannotWrite) {
  const std::string menu = testing::runDialogue("4\n");
  EXPECT_TRUE(testing::isProgramOutput(menu));
  EXPECT_TRUE(testing::isProgramOutput(""));
  const std::string before(text::kDetailLines[4].oddsText.before.cp932);
  const std::string after(text::kDetailLines[4].oddsText.after.cp932);
  const std::string deckSize(text::kDeckSizeLine.before.cp932);
  EXPECT_TRUE(testing::isProgramOutput(deckSize + "40\n"));
  EXPECT_TRUE(testing::isProgramOutput(before + "-0.0" + after));

  const std::string refused[] = {
      menu + "x",
      menu.substr(0, menu.size() - 1),  // a text cut short
      deckSize + "inf\n",
      deckSize + "40.0\n",  // "%.0f" has no point
      before + "nan" + after,
      before + "1.25" + after,
      testing::cp932("２"),
  };
  for (const std::string& output : refused) {
    EXPECT_FALSE(testing::isProgramOutput(output)) << output;
  }
}

}  // namespace
}  // namespace zanberg
