// The real program as a user starts it: the transcripts with standard input from a file, the
// command line, and the faults of standard input and output. On Windows a file or a pipe gets
// CR LF line ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "program/options.h"
#include "run_program.h"
#include "test_support.h"
#include "text/texts.h"
#include "version.h"

namespace zanberg {
namespace {

using testing::ProgramRun;
using testing::ProgramSetup;
using testing::runProgram;

using testing::withPlatformLineEnds;

// A file of answers, made in the build's folder.
std::string inputFile(const std::string& name, const std::string& bytes) {
  std::string path = testing::pathIn(ZANBERG_TRANSCRIPT_OUTPUTS, name, ".input");
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

class ProgramOverFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgramOverFiles, WritesTheTranscriptAndExitsWithZero) {
  const std::string& name = GetParam();
  const ProgramRun run = runProgram(testing::transcriptInput(name));
  ASSERT_EQ(run.exitCode, 0) << whyNoExitCode(run) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(run.output ==
              withPlatformLineEnds(testing::readFile(testing::transcriptOutput(name))))
      << "differs from " << testing::transcriptOutput(name);
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramOverFiles, ::testing::ValuesIn(testing::transcriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// The encoding options over files; the transcripts run in UTF-8 in-process (dialogue_test.cc).
TEST(ProgramInUtf8, WritesTheTranscriptsInUtf8WhenAsked) {
  for (const char* name : {"typical_run", "every_result_text"}) {
    for (const char* option : {"--utf-8", "-u"}) {
      const ProgramRun run = runProgram(testing::transcriptInput(name), {option});
      ASSERT_EQ(run.exitCode, 0) << whyNoExitCode(run) << run.errors;
      EXPECT_TRUE(run.output ==
                  withPlatformLineEnds(testing::readFile(testing::transcriptUtf8Output(name))))
          << option << ": differs from " << testing::transcriptUtf8Output(name);
    }
  }
}

#ifdef _WIN32
// The version resource that Explorer shows: the build's version, in numbers and in words.
TEST(ProgramOnWindows, HasAVersionResourceOfTheBuildsVersion) {
  const DWORD size = GetFileVersionInfoSizeA(ZANBERG_PROGRAM, nullptr);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(ZANBERG_PROGRAM, 0, size, info.data()));
  const auto value = [&](const char* name) {
    char* text = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) ||
        length == 0) {
      return std::string("(none)");
    }
    return std::string(text);
  };
  EXPECT_EQ(value("ProductVersion"), kVersion);
  EXPECT_EQ(value("FileVersion"), kVersion);
  EXPECT_EQ(value("ProductName"), "zanberg");
  EXPECT_EQ(value("OriginalFilename"), "zanberg.exe");
  EXPECT_EQ(value("LegalCopyright"), "Copyright (c) 2026 the zanberg authors");
  EXPECT_NE(value("FileDescription"), "(none)");

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, kVersion);
}

// What a player opens first: UTF-8 with a byte order mark and CR LF line ends only.
TEST(ProgramOnWindows, ReadmeAndLicenceAreAsNotepadReadsThem) {
  for (const char* name : {"README.txt", "LICENSE.txt"}) {
    SCOPED_TRACE(name);
    const std::string text = testing::readFile(testing::pathIn(ZANBERG_GENERATED_DIR, name, ""));
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare LF at " << i;
      }
    }
  }
  const std::string readme =
      testing::readFile(testing::pathIn(ZANBERG_GENERATED_DIR, "README", ".txt"));
  EXPECT_NE(readme.find("zanberg " + std::string(kVersion)), std::string::npos);
  EXPECT_NE(readme.find("ライセンス"), std::string::npos);
  EXPECT_LT(readme.find("起動"), readme.find("Starting it")) << "Japanese first";
}

// Ctrl-Z, the end of input of a Windows console, ends the input of a file as well.
TEST(ProgramOnWindows, CtrlZEndsTheInput) {
  const ProgramRun run = runProgram(inputFile("ctrl_z",
                                              "3\n\x1a"
                                              "4\n"));
  ASSERT_EQ(run.exitCode, 0) << whyNoExitCode(run) << run.errors;
  EXPECT_TRUE(run.output == withPlatformLineEnds(testing::runDialogue("3\n")));
}
#endif

// What the command line does, as the real program: each action's output and exit status; the
// dialogue is given "4" so that it ends at once. Every fault of the command line is read
// in-process in options_test.cc.
TEST(CommandLine, FollowsTheConventionsOfCommandLineTools) {
  const std::string quit = inputFile("quit", "4\n");
  const std::string dialogue = withPlatformLineEnds(testing::runDialogue("4\n"));
  const std::string usage = withPlatformLineEnds(zanberg::usage());
  const std::string synopsis = withPlatformLineEnds(zanberg::synopsis());
  const std::string version = withPlatformLineEnds("zanberg " + std::string(kVersion) + "\n");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string output;
    std::string errors;  // the start of the one line on standard error
  };
  const Case cases[] = {
      {{}, 0, dialogue, ""},
      {{"--help"}, 0, usage, ""},
      {{"-uh"}, 0, synopsis, ""},
      // Help is written whatever else the command line holds.
      {{"--format", "csv", "--help"}, 0, usage, ""},
      {{"--help", "--deck", "4,12,14,9"}, 0, usage, ""},
      {{"--check", "--deck", "4,12,14,10", "--hand", "5,6"}, 0, "", ""},
      {{"--check", "--deck", "4,12,14,9"}, 2, "", "zanberg: a deck of 39 cards"},
      {{"--version"}, 0, version, ""},
      {{"--bogus"}, 2, "", "zanberg: unknown option '--bogus' (see 'zanberg --help')"},
      {{"deck.txt"}, 2, "", "zanberg: unexpected argument 'deck.txt' (see 'zanberg --help')"},
      {{"--deck", "4,12,14,9"}, 2, "", "zanberg: a deck of 39 cards: a deck holds 40 to 60"},
      {{"--deck", "4,12,14,10", "--help"}, 0, usage, ""},
      {{"--version", "--deck", "4,12,14,10", "--format", "csv"}, 0, version, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ProgramRun run = runProgram(quit, c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << whyNoExitCode(run);
    EXPECT_TRUE(run.output == c.output) << run.output;
    if (c.errors.empty()) {
      EXPECT_EQ(run.errors, "");
    } else {
      EXPECT_TRUE(run.errors.starts_with(c.errors)) << run.errors;
      EXPECT_TRUE(run.errors.ends_with("help')" + withPlatformLineEnds("\n"))) << run.errors;
      EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
    }
  }
}

// The usage names every option, the synopsis too, briefly; both ASCII within 80 columns, as
// a terminal of any encoding shows them.
TEST(CommandLine, UsageAndSynopsisNameEveryOption) {
  const ProgramRun help = runProgram("", {"--help"});
  const ProgramRun brief = runProgram("", {"-h"});
  ASSERT_EQ(help.exitCode, 0) << whyNoExitCode(help);
  ASSERT_EQ(brief.exitCode, 0) << whyNoExitCode(brief);
  const char* const options[] = {"-u, --utf-8", "--cp932", "-h, --help", "--version", "--describe",
                                 "--check",     "--deck",  "--hand",     "--format",  "--group",
                                 "--role",      "--when",  "--tally",    "--list",    "--max-work"};
  for (const char* option : options) {
    EXPECT_NE(help.output.find(std::string("\n  ") + (option[1] == '-' ? "    " : "") + option),
              std::string::npos)
        << option << " in --help";
    EXPECT_NE(brief.output.find(option), std::string::npos) << option << " in -h";
  }
  // Each option with its value, its help beside it, or below it when the two are too wide.
  for (const char* line : {"\n  -u, --utf-8        write", "\n      --deck H,L,S,T write",
                           "\n      --hand LIST    cards", "\n      --group NAME=COUNT@KIND\n"}) {
    EXPECT_NE(help.output.find(withPlatformLineEnds(line)), std::string::npos) << line;
  }
  // What a user looks up there: the limits, the formats, the exit statuses.
  for (const char* words :
       {"1 to 20", "40 to 60", "text", "csv", "jsonl", "3 when", ">=, <=, =, !=, > or <"}) {
    EXPECT_NE(help.output.find(words), std::string::npos) << words;
  }
  EXPECT_LE(testing::splitLines(brief.output).size(), 24u);
  for (const std::string& text : {help.output, brief.output}) {
    for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "ASCII only";
    for (const std::string& line : testing::splitLines(text)) EXPECT_LE(line.size(), 80u) << line;
  }
}

// The manual pages' OPTIONS, in English and Japanese, name the options of the table that the
// parser and the usage read, each once, and no other.
TEST(CommandLine, ManualPagesNameEveryOption) {
  // An option as troff writes it: "\-\-max\-work".
  const auto escaped = [](std::string_view name) {
    std::string out;
    for (const char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
  };
  for (const char* page : {"/doc/zanberg.6.in", "/doc/zanberg.ja.6.in"}) {
    const std::vector<std::string> lines =
        testing::splitLines(testing::readFile(std::string(ZANBERG_SOURCE_DIR) + page));
    // The first word of each item of the OPTIONS section.
    std::vector<std::string> items;
    bool options = false;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].starts_with(".SH"))
        options = lines[i] == ".SH OPTIONS" || lines[i] == ".SH オプション";
      if (!options || lines[i] != ".TP") continue;
      const std::string& item = lines[i + 1];
      const std::size_t at = item.find("\\-\\-");
      if (at == std::string::npos) continue;
      std::size_t end = at;
      while (end < item.size() && item[end] != ' ' && item[end] != '"') ++end;
      items.push_back(item.substr(at, end - at));
    }
    std::vector<std::string> named;
    for (const OptionInfo& option : commandLineOptions()) named.push_back(escaped(option.name));
    std::sort(items.begin(), items.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(items, named) << page;
  }
}

// Every fault of a command line in one run, in its order, each a line of its own: as text,
// and as JSON Lines for a form, which places each at its field; --check writes nothing more.
TEST(CommandLine, NamesEveryFaultInOneRun) {
  const std::vector<std::string> line = {
      "--check", "--deck", "4,12,14,10", "--group", "A=13@low_level", "--group", "B=3@traps",
      "--when",  "A>=1 |", "--when",     "B>=1",    "--hand",         "0"};
  const ProgramRun text = runProgram("", line);
  EXPECT_EQ(text.exitCode, 2) << whyNoExitCode(text);
  EXPECT_EQ(text.output, "");
  EXPECT_EQ(text.errors,
            withPlatformLineEnds(
                "zanberg: in --group 'A=13@low_level': 13 cards, more than the 12 low_level of "
                "the deck 4,12,14,10 (see 'zanberg --help')\n"
                "zanberg: in --when 'A>=1 |': a comparison expected at column 7\n"
                "zanberg: invalid hand size '0': a whole number from 1 to 20, or a list of them "
                "and rising ranges, such as 5,7-9 (see 'zanberg --help')\n"));
  std::vector<std::string> jsonLine = line;
  jsonLine.insert(jsonLine.end(), {"--format", "jsonl"});
  const ProgramRun json = runProgram("", jsonLine);
  EXPECT_EQ(json.exitCode, 2) << whyNoExitCode(json);
  const std::vector<std::string> faults = testing::splitLines(json.errors);
  ASSERT_EQ(faults.size(), 3u) << json.errors;
  EXPECT_TRUE(faults[0].starts_with(
      "{\"error\": {\"option\": \"--group\", \"index\": 1, \"value\": \"A=13@low_level\", "
      "\"column\": 3,"))
      << faults[0];
  EXPECT_TRUE(faults[1].starts_with(
      "{\"error\": {\"option\": \"--when\", \"index\": 1, \"value\": \"A>=1 |\", "
      "\"column\": 7,"))
      << faults[1];
  EXPECT_TRUE(faults[2].starts_with("{\"error\": {\"option\": \"--hand\", \"index\": 1,"))
      << faults[2];
  // Without a fault, --check writes nothing and exits 0, the tables uncounted.
  const ProgramRun sound =
      runProgram("", {"--check", "--deck", "4,12,14,10", "--group", "A=3@low_level", "--when",
                      "A>=1", "--hand", "1-20", "--format", "json"});
  EXPECT_EQ(sound.exitCode, 0) << whyNoExitCode(sound);
  EXPECT_EQ(sound.output + sound.errors, "");
}

// A failure of standard input or output: the output written so far stays, one line on
// standard error names the failure, and the exit status is 1.
// Sets an environment variable for the programs that the test starts; empty is as unset.
void setVariable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

// In a Japanese locale a fault of the command line is named in Japanese: CP932 on a pipe,
// UTF-8 with -u. The CP932 bytes are Python's codec's, of the text of the UTF-8 line.
TEST(CommandLine, NamesFaultsInJapaneseInAJapaneseLocale) {
  const std::string phrase =
      "zanberg: 39枚のデッキ：デッキは40枚から60枚です（zanberg --help を参照）";
  const std::string line = phrase + "\n";
  setVariable("LC_ALL", "");
  setVariable("LC_MESSAGES", "");
  // A file is given the character set of the locale, as its name gives it where the locale is
  // not installed (on Windows, whose locales name none, CP932), and CP932 without one.
  setVariable("LANG", "ja_JP.UTF-8");
  const ProgramRun utf8 = runProgram("", {"--deck", "4,12,14,9"});
  EXPECT_EQ(utf8.exitCode, 2) << whyNoExitCode(utf8);
  EXPECT_EQ(utf8.output, "");
#ifdef _WIN32
  EXPECT_EQ(utf8.errors, withPlatformLineEnds(testing::cp932(phrase) + "\n"));
#else
  EXPECT_EQ(utf8.errors, line);
#endif
  setVariable("LANG", "ja_JP.SJIS");
  EXPECT_EQ(runProgram("", {"--deck", "4,12,14,9"}).errors,
            withPlatformLineEnds(testing::cp932(phrase) + "\n"));
  setVariable("LANG", "ja_JP");
  EXPECT_EQ(runProgram("", {"--deck", "4,12,14,9"}).errors,
            withPlatformLineEnds(testing::cp932(phrase) + "\n"));
  // An encoding chosen wins.
  EXPECT_EQ(runProgram("", {"-u", "--deck", "4,12,14,9"}).errors, withPlatformLineEnds(line));
  setVariable("LC_MESSAGES", "C");  // the first that is set decides
  EXPECT_EQ(runProgram("", {"--deck", "4,12,14,9"}).errors,
            withPlatformLineEnds(
                "zanberg: a deck of 39 cards: a deck holds 40 to 60 (see 'zanberg --help')\n"));
}

TEST(Faults, AFailedReadOrWriteIsReportedWithStatusOne) {
  struct Case {
    const char* what;
    bool ProgramSetup::*fault;
    std::vector<std::string> arguments;
    std::string output;
    std::string errors;
  };
  const Case cases[] = {
      {"input closed",
       &ProgramSetup::inputClosed,
       {},
       withPlatformLineEnds(testing::runDialogue("")),
       "zanberg: cannot read standard input: "},
      {"output closed",
       &ProgramSetup::outputClosed,
       {},
       "",
       "zanberg: cannot write standard output: "},
      {"output unwritable",
       &ProgramSetup::outputUnwritable,
       {},
       "",
       "zanberg: cannot write standard output: "},
      {"help unwritable",
       &ProgramSetup::outputUnwritable,
       {"--help"},
       "",
       "zanberg: cannot write standard output: "},
      {"table unwritable",
       &ProgramSetup::outputUnwritable,
       {"--deck", "4,12,14,10", "--hand", "1-20"},
       "",
       "zanberg: cannot write standard output: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSetup setup;
    setup.inputPath = inputFile("session", "3\n1\n4\n");
    setup.arguments = c.arguments;
    setup.*c.fault = true;
    const ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.exitCode, 1) << whyNoExitCode(run);
    EXPECT_TRUE(run.output == c.output) << run.output;
    EXPECT_TRUE(run.errors.starts_with(c.errors)) << run.errors;
    EXPECT_GT(run.errors.size(), c.errors.size() + 2) << "the error is named: " << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
  }
}

}  // namespace
}  // namespace zanberg
