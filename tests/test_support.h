// Helpers shared by the tests: running the dialogue over bytes in memory, the transcripts, and
// reading files.
#ifndef ZANBERG_TESTS_TEST_SUPPORT_H_
#define ZANBERG_TESTS_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "memory_streams.h"
#include "program_output.h"
#include "text/text.h"

namespace zanberg::testing {

// Runs fn(console) over a console that reads input and returns what it wrote.
template <typename Fn>
std::string captureOutput(std::string_view input, Fn fn,
                          text::Encoding encoding = text::Encoding::cp932) {
  StringInput in{std::string(input)};
  StringOutput out;
  {
    Console console(in, out, encoding);
    fn(console);
  }
  return out.bytes();
}

// Runs the whole dialogue on input and returns its output.
inline std::string runDialogue(std::string_view input,
                               text::Encoding encoding = text::Encoding::cp932) {
  return captureOutput(
      input, [](Console& console) { EXPECT_EQ(runMainLoop(console), 0); }, encoding);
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

// The dialogues kept in tests/transcripts, by name: NAME.in is typed, NAME.out is written.
inline std::vector<std::string> transcriptNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ZANBERG_TRANSCRIPT_INPUTS)) {
    if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// folder/name, made by appending (GCC 12 sees a false overflow in a chain of +).
inline std::string pathIn(std::string_view folder, std::string_view name,
                          std::string_view extension) {
  std::string path(folder);
  path += '/';
  path += name;
  path += extension;
  return path;
}

inline std::string transcriptInput(const std::string& name) {
  return pathIn(ZANBERG_TRANSCRIPT_INPUTS, name, ".in");
}

// The expected output as it is kept, in UTF-8.
inline std::string transcriptUtf8Output(const std::string& name) {
  return pathIn(ZANBERG_TRANSCRIPT_INPUTS, name, ".out");
}

// The expected output as the build converted it to CP932.
inline std::string transcriptOutput(const std::string& name) {
  return pathIn(ZANBERG_TRANSCRIPT_OUTPUTS, name, ".out");
}

// The CP932 bytes of a phrase of tests/cp932/phrases.txt, as the build machine's iconv made them,
// a converter independent of the program's; a phrase that is not there fails the test.
inline std::string cp932(std::string_view utf8) {
  static const std::vector<std::string> phrases =
      splitLines(readFile(ZANBERG_SOURCE_DIR "/tests/cp932/phrases.txt"));
  static const std::vector<std::string> converted =
      splitLines(readFile(std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/cp932_phrases.txt"));
  const auto at = std::find(phrases.begin(), phrases.end(), utf8);
  EXPECT_TRUE(at != phrases.end() && converted.size() == phrases.size())
      << "no phrase " << utf8 << " in tests/cp932/phrases.txt";
  if (at == phrases.end() || converted.size() != phrases.size()) return {};
  return converted[static_cast<std::size_t>(at - phrases.begin())];
}

// The CP932 bytes of a real text with its number filled in, without the line end.
inline std::string withNumber(const text::RealText& text, std::string_view number) {
  std::string line =
      std::string(text.before.cp932) + std::string(number) + std::string(text.after.cp932);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

// The CP932 bytes of a fixed text without its line end.
inline std::string withoutLineEnd(const text::Text& text) {
  std::string_view bytes = text.cp932;
  if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
  return std::string(bytes);
}

}  // namespace zanberg::testing

#endif  // ZANBERG_TESTS_TEST_SUPPORT_H_
