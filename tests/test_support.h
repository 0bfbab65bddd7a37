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
