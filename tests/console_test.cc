#include "console/console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "console/terminal_encoding.h"
#include "memory_streams.h"
#include "test_support.h"
#include "text/texts.h"

namespace zanberg {
namespace {

using testing::StringInput;
using testing::StringOutput;

const char* name(Read read) {
  switch (read) {
    case Read::number:
      return "number";
    case Read::notANumber:
      return "notANumber";
    case Read::end:
      return "end";
  }
  return "?";
}

// A console over input, and what a read leaves for the next one.
struct ReadFixture {
  explicit ReadFixture(const std::string& input) : in(input), console(in, out) {}

  std::string left() const { return std::string(ConsoleTestSeam::unreadInput(console)); }

  StringInput in;
  StringOutput out;
  Console console;
};

struct IntCase {
  std::string input;
  Read read;
  std::int32_t value;  // what the target holds afterwards; kSentinel when nothing was stored
  std::string left;    // what stays for the next read
};

constexpr std::int32_t kSentinel = 777;

TEST(ConsoleReadInt, FollowsTheNumberGrammar) {
  using enum Read;
  const std::vector<IntCase> cases = {
      {"42", number, 42, ""},
      {" \t\r\n\v\f 42\n", number, 42, "\n"},
      {"+7 ", number, 7, " "},
      {"-13x", number, -13, "x"},
      {"007", number, 7, ""},
      {"3 1\n", number, 3, " 1\n"},  // the second choice waits for the next read
      {"12\r\n4", number, 12, "\r\n4"},
      {"12.5", number, 12, ".5"},
      {"1e5", number, 1, "e5"},
      {"0x10", number, 0, "x10"},
      {"2147483647", number, 2147483647, ""},
      {"-2147483648", number, std::numeric_limits<std::int32_t>::min(), ""},
      // Beyond 32 bits: no number, and the rest of the line goes.
      {"2147483648 4\n5", notANumber, kSentinel, "5"},
      {"-2147483649\n5", notANumber, kSentinel, "5"},
      {"99999999999999999999999\n5", notANumber, kSentinel, "5"},
      // Ten times the limits: the digits past 2^31 must not wrap around to a valid value.
      {"21474836480\n5", notANumber, kSentinel, "5"},
      {"-21474836480\n5", notANumber, kSentinel, "5"},
      // No number at all: nothing stored, the line dropped.
      {"abc 4\n5", notANumber, kSentinel, "5"},
      {"-\n5", notANumber, kSentinel, "5"},
      {"+ 4\n5", notANumber, kSentinel, "5"},
      {"--4\n5", notANumber, kSentinel, "5"},
      {testing::cp932("２") + "\n5", notANumber, kSentinel, "5"},
      {std::string("\0\n5", 3), notANumber, kSentinel, "5"},
      {"\x1b[A\r\n5", notANumber, kSentinel, "5"},
      // The end of the input.
      {"", end, kSentinel, ""},
      {" \n\r\n\t", end, kSentinel, ""},
      {"-", end, kSentinel, ""},
      {"abc", end, kSentinel, ""},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "input \"" << c.input << "\"");
    ReadFixture f(c.input);
    std::int32_t value = kSentinel;
    EXPECT_STREQ(name(f.console.readInt(value)), name(c.read));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(f.left(), c.left);
    EXPECT_EQ(f.console.over(), c.read == end);
  }
}

struct RealCase {
  std::string input;
  Read read;
  double value;
  std::string left;
};

constexpr double kRealSentinel = 777.5;

// Answers of exactly n characters: "40." and zeros, and "+" and digits.
std::string fortyOfLength(std::size_t n) { return "40." + std::string(n - 3, '0'); }
std::string signedOfLength(std::size_t n) { return "+" + std::string(n - 2, '0') + "4"; }

TEST(ConsoleReadReal, FollowsTheNumberGrammar) {
  using enum Read;
  constexpr std::size_t kLimit = 800;  // the longest count the README promises to take
  const std::vector<RealCase> cases = {
      {"20", number, 20, ""},
      {"2.5\n", number, 2.5, "\n"},
      {"-5", number, -5, ""},
      {"+5", number, 5, ""},
      {".5", number, 0.5, ""},
      {"5.", number, 5, ""},
      {"-.5 ", number, -0.5, " "},
      {"0.1", number, 0.1, ""},
      {"10.25", number, 10.25, ""},
      {"007.50", number, 7.5, ""},
      {"1e3", number, 1000, ""},
      {"1E+3", number, 1000, ""},
      {"25e-1", number, 2.5, ""},
      {"1.7976931348623157e308", number, std::numeric_limits<double>::max(), ""},
      {"2.2250738585072011e-308", number, 2.2250738585072011e-308, ""},
      {"0e999999", number, 0, ""},
      // Around the end of the integers that a double holds: 2^53 and 2^53 + 1.
      {"9007199254740992", number, 9007199254740992.0, ""},
      {"9007199254740993", number, 9007199254740992.0, ""},
      {"9007199254740995", number, 9007199254740996.0, ""},
      {"0.30000000000000001", number, 0.3, ""},
      {"0.0000000000000000000000123", number, 1.23e-23, ""},
      {"10 10 10 10\n", number, 10, " 10 10 10\n"},
      {"12\r\n", number, 12, "\r\n"},
      {"0x10", number, 0, "x10"},
      {"3,5", number, 3, ",5"},
      // An exponent without digits spoils the answer.
      {"1e\n7", notANumber, kRealSentinel, "7"},
      {"1e+ 3\n7", notANumber, kRealSentinel, "7"},
      // Beyond what a double holds.
      {"1e400\n7", notANumber, kRealSentinel, "7"},
      {"-1e400\n7", notANumber, kRealSentinel, "7"},
      {"1e-400\n7", notANumber, kRealSentinel, "7"},
      // The length limit counts every character typed, the sign included.
      {fortyOfLength(kLimit), number, 40, ""},
      {fortyOfLength(kLimit + 1) + "\n7", notANumber, kRealSentinel, "7"},
      {signedOfLength(kLimit) + " ", number, 4, " "},
      {signedOfLength(kLimit + 1) + "\n7", notANumber, kRealSentinel, "7"},
      // No number.
      {".\n7", notANumber, kRealSentinel, "7"},
      {"-.e5\n7", notANumber, kRealSentinel, "7"},
      {"inf\n7", notANumber, kRealSentinel, "7"},
      {"nan\n7", notANumber, kRealSentinel, "7"},
      {"e5\n7", notANumber, kRealSentinel, "7"},
      {testing::cp932("２０") + "\n7", notANumber, kRealSentinel, "7"},
      // The end of the input, also in the middle of a number.
      {"", end, kRealSentinel, ""},
      {"\n\n", end, kRealSentinel, ""},
      {"1e", end, kRealSentinel, ""},
      {"-", end, kRealSentinel, ""},
      {"x", end, kRealSentinel, ""},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "input \"" << c.input.substr(0, 40) << "\" of " << c.input.size() << " bytes");
    ReadFixture f(c.input);
    double value = kRealSentinel;
    EXPECT_STREQ(name(f.console.readReal(value)), name(c.read));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(f.left(), c.left);
  }
}

// The quick conversion of short answers against the C library's strtod.
TEST(ConsoleReadReal, ShortAnswersAreCorrectlyRounded) {
  std::vector<std::string> answers;
  for (int whole : {0, 1, 9, 17, 40, 123456789}) {
    for (const char* fraction : {"", ".", ".1", ".05", ".333333333333", ".1234567890123456789",
                                 ".000000000000000000001"}) {
      answers.push_back(std::to_string(whole) + fraction);
      answers.push_back("-" + std::to_string(whole) + fraction);
    }
  }
  answers.push_back("8999999999999999");  // 16 digits, still below 2^53
  // 22 decimals, the last power of ten that a double holds exactly, and 23.
  answers.push_back("0.0000000000000000000001");
  answers.push_back("0.00000000000000000000001");
  answers.push_back("40.00000000000000000000001");
  answers.push_back("0.8999999999999999");
  answers.push_back("4503599627370497.5");  // a tie between two doubles
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer);
    ReadFixture f(answer);
    double value = kRealSentinel;
    ASSERT_EQ(f.console.readReal(value), Read::number);
    EXPECT_EQ(value, std::strtod(answer.c_str(), nullptr));
  }
}

// A UTF-8 byte order mark at the very start of the input is skipped, however the reads cut it;
// a part of one, or one anywhere else, is what it is: no number.
TEST(ConsoleRead, SkipsAByteOrderMarkAtTheStartOnly) {
  struct Case {
    std::vector<std::string> pieces;
    Read first;
    std::int32_t value;
  };
  const Case cases[] = {
      {{"\xEF\xBB\xBF"
        "2\n"},
       Read::number,
       2},
      {{"\xEF",
        "\xBB\xBF"
        "2\n"},
       Read::number,
       2},
      {{"\xEF", "\xBB", "\xBF", "2\n"}, Read::number, 2},
      {{"\xEF\xBB\xBF", "2\n"}, Read::number, 2},
      {{"\xEF\xBB\xBF"}, Read::end, kSentinel},
      {{"\xEF\xBB"}, Read::end, kSentinel},  // no number, then the end
      {{"\xEF\xBB"
        "2\n"},
       Read::notANumber,
       kSentinel},
      {{"\xEF", "2\n"}, Read::notANumber, kSentinel},
      {{" \xEF\xBB\xBF"
        "2\n"},
       Read::notANumber,
       kSentinel},
      {{"\xEF\xBB\xBF\xEF\xBB\xBF"
        "2\n"},
       Read::notANumber,
       kSentinel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.pieces));
    StringInput in{c.pieces};
    StringOutput out;
    Console console(in, out);
    std::int32_t value = kSentinel;
    EXPECT_EQ(console.readInt(value), c.first);
    EXPECT_EQ(value, c.value);
  }
  // After the first line, a mark is no answer: the line is dropped and the next one read.
  StringInput in{
      std::string("1\n\xEF\xBB\xBF"
                  "2\n3\n")};
  StringOutput out;
  Console console(in, out);
  std::int32_t value = 0;
  ASSERT_EQ(console.readInt(value), Read::number);
  EXPECT_EQ(console.readInt(value), Read::notANumber);
  ASSERT_EQ(console.readInt(value), Read::number);
  EXPECT_EQ(value, 3);
}

// Once the input has failed or ended, the console reads nothing more and writes nothing more.
TEST(ConsoleEnd, AFailedReadEndsTheDialogue) {
  StringInput in{std::vector<std::string>{"3 "}};
  in.failAtEnd("cannot read standard input: Input/output error");
  StringOutput out;
  Console console(in, out);
  std::int32_t value = 0;
  ASSERT_EQ(console.readInt(value), Read::number);  // the end of a number is no failure
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(console.over());
  EXPECT_EQ(console.readInt(value), Read::end);
  EXPECT_TRUE(console.over());
  EXPECT_EQ(console.failure(), "cannot read standard input: Input/output error");
  const int reads = in.reads();
  console.write(text::kFarewell);
  EXPECT_EQ(console.readInt(value), Read::end);
  console.flush();
  EXPECT_EQ(in.reads(), reads);
  EXPECT_EQ(out.bytes(), "");
}

TEST(ConsoleEnd, OnATerminalTheLastLineIsEnded) {
  for (const bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "terminal" : "file");
    StringInput in{"2\n"};
    StringOutput out;
    if (terminal) out.actAsTerminal();
    {
      Console console(in, out);
      runMainLoop(console);
    }
    const std::string expected = testing::runDialogue("2\n") + (terminal ? "\n" : "");
    EXPECT_EQ(out.bytes(), expected);
    EXPECT_TRUE(
        out.bytes().ends_with(std::string(text::kHighLevelPrompt.cp932) + (terminal ? "\n" : "")));
  }
}

// A write that fails stops the dialogue at once: no more reads, no more writes.
TEST(ConsoleEnd, AFailedWriteEndsTheDialogue) {
  std::string input;
  for (int i = 0; i < 200; ++i) input += "2\n4 12 14 10\n1\n";
  const std::string full = testing::runDialogue(input + "4\n");
  ASSERT_GT(full.size(), 3 * Console::kBufferSize);

  for (const std::size_t capacity : {std::size_t{0}, std::size_t{100}, Console::kBufferSize + 7}) {
    SCOPED_TRACE(::testing::Message() << "a disk of " << capacity << " bytes");
    std::vector<std::string> lines;
    lines.reserve(200);
    for (int i = 0; i < 200; ++i) lines.push_back("2\n4 12 14 10\n1\n");
    StringInput in{lines};
    StringOutput out;
    out.failBeyond(capacity, "cannot write standard output: No space left on device");
    int status = -1;
    std::string failure;
    {
      Console console(in, out);
      status = runMainLoop(console);
      failure = console.failure();
    }
    EXPECT_EQ(status, 0);  // the program's runner turns the failure into its status
    EXPECT_EQ(failure, "cannot write standard output: No space left on device");
    EXPECT_EQ(out.bytes(), full.substr(0, capacity));
    EXPECT_GT(in.unread(), 0u) << "the dialogue went on reading";
    EXPECT_EQ(out.writesAfterFailure(), 0);
  }
}

TEST(ConsoleFlush, EveryPromptIsOutBeforeTheProgramWaits) {
  StringOutput out;
  StringInput in{std::vector<std::string>{"2\n", "20 0\n", "10\n", "10\n", "x\n", "1\n", "4\n"}};
  in.watch(out);
  {
    Console console(in, out);
    runMainLoop(console);
  }
  const std::vector<std::string>& visible = in.visibleAtReads();
  // "20 0" answers two prompts in a row: the low-level prompt never waits.
  const text::Text prompts[] = {text::kMenuPrompt,  text::kHighLevelPrompt, text::kSpellsPrompt,
                                text::kTrapsPrompt, text::kDetailPrompt,    text::kDetailPrompt,
                                text::kMenuPrompt};
  ASSERT_EQ(visible.size(), std::size(prompts));
  for (std::size_t i = 0; i < visible.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "wait " << i);
    EXPECT_TRUE(visible[i].ends_with(prompts[i].cp932));
  }
  EXPECT_TRUE(out.bytes().ends_with(text::kFarewell.cp932));
}

// A scripted run over files: output goes out in blocks of the buffer's size while the
// dialogue runs, not in small pieces and not all at the end.
TEST(ConsoleFlush, WritesLongScriptedRunsInLargeBlocks) {
  std::string input;
  for (int i = 0; i < 200; ++i) input += "2\n4 12 14 10\n1\n";
  input += "4\n";
  StringOutput out;
  StringInput in{input};
  in.watch(out);
  {
    Console console(in, out);
    runMainLoop(console);
  }
  const std::size_t size = out.bytes().size();
  ASSERT_GT(size, 4 * Console::kBufferSize);
  // The title menu goes out before the first read; then each write but the last fills the
  // buffer up to the room for one more text.
  EXPECT_GE(out.writes(), static_cast<int>(size / Console::kBufferSize) + 2);
  EXPECT_LE(out.writes(), static_cast<int>(size / (Console::kBufferSize - 1024)) + 2);
  EXPECT_EQ(in.reads(), 1);  // all the input came with the first read
}

TEST(ConsoleWrite, WritesTheEncodingItWasGiven) {
  for (const text::Encoding encoding : {text::Encoding::cp932, text::Encoding::utf8}) {
    const std::string out = testing::captureOutput(
        "",
        [](Console& console) {
          console.write(text::kFarewell);
          console.write(text::kDeckSizeLine, 40);
        },
        encoding);
    const std::string expected = std::string(text::kFarewell.in(encoding)) +
                                 std::string(text::kDeckSizeLine.before.in(encoding)) + "40" +
                                 std::string(text::kDeckSizeLine.after.in(encoding));
    EXPECT_EQ(out, expected);
  }
}

// Once a write has failed nothing more goes out: neither a fixed text nor a real.
TEST(ConsoleEnd, NothingIsWrittenAfterAFailedWrite) {
  StringInput in{""};
  StringOutput out;
  out.failBeyond(0, "cannot write standard output: No space left on device");
  Console console(in, out);
  console.write(text::kFarewell);
  console.flush();
  ASSERT_TRUE(console.over());
  console.write(text::kDeckSizeLine, 40);
  console.write(text::kFarewell);
  console.flush();
  EXPECT_EQ(out.bytes(), "");
  EXPECT_EQ(out.writesAfterFailure(), 0);
}

// A result that does not fit in what is left of the 64 KiB buffer goes into the next one:
// the longest result there is, -DBL_MAX with its 309 digits, ending at every place around the
// buffer's end, on a console on the heap, so that the sanitizers see a write past it.
TEST(ConsoleWrite, ARealAtTheEndOfTheBufferGoesOutWhole) {
  constexpr std::size_t kBuffer = std::size_t{64} * 1024;
  const text::RealText& line = text::kOneOfEachLine.oddsText;
  const double value = -std::numeric_limits<double>::max();
  char number[400];
  ASSERT_EQ(std::snprintf(number, sizeof number, "%.1f", value), 312);
  const std::string result = testing::withNumber(line, number) + "\n";
  for (std::size_t filled = kBuffer - result.size() - 40; filled <= kBuffer; ++filled) {
    SCOPED_TRACE(::testing::Message() << filled << " bytes before the result");
    StringInput in{""};
    StringOutput out;
    {
      auto console = std::make_unique<Console>(in, out);
      const std::string before(filled, '\n');
      console->write(text::Text{before, before});
      console->write(line, value);
    }
    ASSERT_EQ(out.bytes().size(), filled + result.size());
    EXPECT_EQ(out.bytes().substr(filled), result);
    EXPECT_EQ(out.bytes().find_first_not_of('\n'), filled);
  }
}

// A terminal whose locale's character set is Shift_JIS, by any of its names, is given the
// CP932 bytes; every other one, an unknown or missing one included, UTF-8.
TEST(TerminalEncoding, ShiftJisGetsTheBytesEverythingElseUtf8) {
  const std::pair<const char*, text::Encoding> cases[] = {
      {"SHIFT_JIS", text::Encoding::cp932}, {"Shift_JIS", text::Encoding::cp932},
      {"shift-jis", text::Encoding::cp932}, {"SJIS", text::Encoding::cp932},
      {"CP932", text::Encoding::cp932},     {"WINDOWS-31J", text::Encoding::cp932},
      {"MS_KANJI", text::Encoding::cp932},  {"ms_kanji", text::Encoding::cp932},
      {"UTF-8", text::Encoding::utf8},      {"ANSI_X3.4-1968", text::Encoding::utf8},
      {"EUC-JP", text::Encoding::utf8},     {"SHIFT_JISX0213", text::Encoding::utf8},
      {"", text::Encoding::utf8},
  };
  for (const auto& [charset, encoding] : cases) {
    EXPECT_EQ(encodingForCharset(charset), encoding) << charset;
  }
}

}  // namespace
}  // namespace zanberg
