// The real program, run by the system's shell with standard input and output on files, as a
// scripted user runs it, against the transcripts. On Windows standard output is in text mode,
// so every line end comes out as CR LF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "test_support.h"

namespace zanberg {
namespace {

// A path as the system's shell takes it: cmd.exe wants backslashes.
std::string nativePath(std::string path) {
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  return path;
}

// cmd.exe /c drops the first and the last quote of its command line: a command that begins
// with a quoted path needs one more pair around it all.
std::string shellCommand(const std::string& command) {
#ifdef _WIN32
  return "\"" + command + "\"";
#else
  return command;
#endif
}

// The program's exit status from std::system's result.
int exitStatus(int result) {
#ifdef _WIN32
  return result;
#else
  return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
#endif
}

std::string withPlatformLineEnds(const std::string& text) {
#ifdef _WIN32
  std::string out;
  for (const char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
#else
  return text;
#endif
}

// Runs the program with standard input from the file input and standard output to the file
// output; returns its exit status.
int runProgram(const std::string& input, const std::string& output) {
  const std::string command = "\"" + nativePath(ZANBERG_PROGRAM) + "\" < \"" + nativePath(input) +
                              "\" > \"" + nativePath(output) + "\"";
  return exitStatus(std::system(shellCommand(command).c_str()));
}

class ProgramOverFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramOverFiles, WritesTheTranscriptAndExitsWithZero) {
  const std::string name = GetParam();
  const std::string output = std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/" + name + ".program";
  ASSERT_EQ(runProgram(testing::transcriptInput(name), output), 0);
  EXPECT_TRUE(testing::readFile(output) ==
              withPlatformLineEnds(testing::readFile(testing::transcriptOutput(name))))
      << output << " differs from " << testing::transcriptOutput(name);
}

#ifdef _WIN32
// Ctrl-Z, the end of input of a Windows console, ends the input of a text-mode stream.
TEST(ProgramOnWindows, CtrlZEndsTheInput) {
  const std::string base = std::string(ZANBERG_TRANSCRIPT_OUTPUTS) + "/ctrl_z";
  std::ofstream(base + ".in", std::ios::binary) << "3\n\x1a"
                                                   "4\n";
  ASSERT_EQ(runProgram(base + ".in", base + ".out"), 0);
  EXPECT_TRUE(testing::readFile(base + ".out") ==
              withPlatformLineEnds(testing::runDialogue("3\n")));
}
#endif

INSTANTIATE_TEST_SUITE_P(Program, ProgramOverFiles, ::testing::ValuesIn(testing::kTranscripts),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace zanberg
