// Helpers shared by the tests: running the dialogue over bytes in memory, and reading files.
#ifndef ZANBERG_TESTS_TEST_SUPPORT_H_
#define ZANBERG_TESTS_TEST_SUPPORT_H_

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "dialogue/dialogue.h"

namespace zanberg::testing {

// Runs fn(console) over a console that reads input and returns what it wrote.
template <typename Fn>
std::string captureOutput(std::string_view input, Fn fn) {
  std::stringbuf in{std::string(input), std::ios_base::in};
  std::stringbuf out{std::ios_base::out};
  {
    Console console(in, out);
    fn(console);
    console.flush();
  }
  return out.str();
}

// Runs the whole program on input and returns its output.
inline std::string runDialogue(std::string_view input) {
  return captureOutput(input, [](Console& console) { EXPECT_EQ(runMainLoop(console), 0); });
}

// The lines of text, each without its line end; a last line without one counts too.
inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

inline std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The dialogues kept in tests/transcripts: NAME.in is typed, NAME.out is written.
inline constexpr const char* kTranscripts[] = {"quit_at_once",
                                               "refused_then_quit",
                                               "zero_and_negative_refused",
                                               "screens_and_back",
                                               "two_choices_on_one_line",
                                               "empty_lines_wait",
                                               "typical_run",
                                               "full_session",
                                               "deck_size_bounds",
                                               "odd_counts_accepted",
                                               "counts_on_one_line",
                                               "every_result_text",
                                               "detail_prompt_refusals",
                                               "menu_refuses_what_is_no_number",
                                               "deck_entry_refuses_what_is_no_number",
                                               "second_calculation_starts_afresh",
                                               "crlf_line_ends",
                                               "end_at_the_menu",
                                               "end_after_a_screen",
                                               "end_in_the_deck_entry",
                                               "end_at_the_detail_prompt",
                                               "end_after_a_refusal",
                                               "huge_and_tiny_counts",
                                               "control_bytes"};

inline std::string transcriptInput(const std::string& name) {
  return std::string(ZANBERG_TRANSCRIPT_INPUTS) + "/" + name + ".in";
}

// The expected output, as the build converted it to CP932.
inline std::string transcriptOutput(const std::string& name) {
  return std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/" + name + ".out";
}

// The CP932 bytes of a real text with its number filled in, without the line end.
inline std::string withNumber(const text::RealText& text, std::string_view number) {
  std::string line = std::string(text.before) + std::string(number) + std::string(text.after);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// A fixed text without its line end.
inline std::string withoutLineEnd(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace zanberg::testing

#endif  // ZANBERG_TESTS_TEST_SUPPORT_H_
