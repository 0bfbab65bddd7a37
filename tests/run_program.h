// Runs the real program as a child process, bounded: its output is cut at a limit and the
// program is killed when it runs too long, so that a program that loops fails its test
// quickly instead of filling the disk.
#ifndef ZANBERG_TESTS_RUN_PROGRAM_H_
#define ZANBERG_TESTS_RUN_PROGRAM_H_

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zanberg::testing {

struct ProgramSetup {
  std::vector<std::string> arguments;
  std::string inputPath;  // standard input is this file; empty for an empty input

  // Standard input or output handed over closed, and an output that refuses every write
  // (POSIX: /dev/full; Windows: a file opened for reading only).
  bool inputClosed = false;
  bool outputClosed = false;
  bool outputUnwritable = false;

  std::chrono::milliseconds timeLimit{30'000};
};

struct ProgramRun {
  int exitCode = -1;       // -1 when the program did not exit by itself
  bool timedOut = false;   // killed at the time limit
  bool outputCut = false;  // killed for writing more than kOutputLimit
  std::string output;      // its standard output
  std::string errors;      // its standard error
  std::string failure;     // what else kept the exit status from us: a failed start, a signal
};

// Why run has no exit status of its own, for a test's report; empty when it has one.
inline std::string whyNoExitCode(const ProgramRun& run) {
  if (run.timedOut) return "killed at the time limit";
  if (run.outputCut) return "killed for writing more than the output limit";
  return run.failure;
}

inline constexpr std::size_t kOutputLimit = std::size_t{64} * 1024 * 1024;

#ifdef ZANBERG_EMULATOR
// The emulator that a cross build runs the program under, such as "qemu-aarch64 -L ...";
// empty for a native build.
inline constexpr std::string_view kEmulator = ZANBERG_EMULATOR;
#else
inline constexpr std::string_view kEmulator;
#endif

// Whether the tests run under an emulator or the sanitizers, ten to twenty times slower than
// natively: the costliest of them then take a share of their cases.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSlowRun = true;
#else
inline constexpr bool kSlowRun = !kEmulator.empty();
#endif

// The words that start ZANBERG_PROGRAM with arguments: the emulator's first, if any. The
// first word is found on PATH.
inline std::vector<std::string> programCommand(std::vector<std::string> arguments = {}) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < kEmulator.size();) {
    const std::size_t blank = std::min(kEmulator.find(' ', at), kEmulator.size());
    if (blank > at) words.emplace_back(kEmulator.substr(at, blank - at));
    at = blank + 1;
  }
  words.emplace_back(ZANBERG_PROGRAM);
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

// text with the line ends that the program writes to a file or a pipe: CR LF on Windows.
inline std::string withPlatformLineEnds(const std::string& text) {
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

// Runs ZANBERG_PROGRAM as setup says.
ProgramRun runProgram(const ProgramSetup& setup);

// Runs ZANBERG_PROGRAM with arguments and its standard input from the file inputPath.
inline ProgramRun runProgram(std::string inputPath, std::vector<std::string> arguments = {}) {
  ProgramSetup setup;
  setup.inputPath = std::move(inputPath);
  setup.arguments = std::move(arguments);
  return runProgram(setup);
}

}  // namespace zanberg::testing

#endif  // ZANBERG_TESTS_RUN_PROGRAM_H_
