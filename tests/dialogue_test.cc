// Whole dialogues, run in-process, against their expected transcripts.
//
// Each case is a pair of files in tests/transcripts: NAME.in, the bytes the user types, and
// NAME.out, what the program must write, kept as readable UTF-8. The build turns NAME.out into
// CP932 with iconv, and the program's output must equal that byte for byte. On a mismatch the
// actual output is left beside it as NAME.actual.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "test_support.h"

namespace zanberg {
namespace {

std::string inputPath(const std::string& name) {
  return std::string(ZANBERG_TRANSCRIPT_INPUTS) + "/" + name + ".in";
}

std::string expectedPath(const std::string& name) {
  return std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/" + name + ".out";
}

class Transcript : public ::testing::TestWithParam<const char*> {};

TEST_P(Transcript, OutputIsByteForByteTheExpectedOne) {
  const std::string name = GetParam();
  const std::string actual = testing::runDialogue(testing::readFile(inputPath(name)));
  const std::string expected = testing::readFile(expectedPath(name));
  if (actual == expected) return;
  const std::string actualPath = std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/" + name + ".actual";
  std::ofstream(actualPath, std::ios::binary) << actual;
  const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  ADD_FAILURE() << "output differs from " << expectedPath(name) << " at byte "
                << (e - expected.begin()) << "; see " << actualPath << " (CP932)";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogue, Transcript,
    ::testing::Values(
        "quit_at_once", "refused_then_quit", "zero_and_negative_refused", "screens_and_back",
        "two_choices_on_one_line", "empty_lines_wait", "typical_run", "full_session",
        "deck_size_bounds", "odd_counts_accepted", "counts_on_one_line", "every_result_text",
        "detail_prompt_refusals", "menu_refuses_what_is_no_number",
        "deck_entry_refuses_what_is_no_number", "second_calculation_starts_afresh",
        "crlf_line_ends", "end_at_the_menu", "end_after_a_screen", "end_in_the_deck_entry",
        "end_at_the_detail_prompt", "end_after_a_refusal"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace zanberg
