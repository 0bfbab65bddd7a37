#include "console/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "text/texts.h"

namespace zanberg {
namespace {

// The bytes a read left unread.
std::string rest(std::stringbuf& in) {
  std::string left;
  for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
    left.push_back(static_cast<char>(c));
  }
  return left;
}

const char* name(Read read) {
  switch (read) {
    case Read::number:
      return "number";
    case Read::notANumber:
      return "notANumber";
    case Read::endOfInput:
      return "endOfInput";
  }
  return "?";
}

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
      // No number at all: nothing stored, the line dropped.
      {"abc 4\n5", notANumber, kSentinel, "5"},
      {"-\n5", notANumber, kSentinel, "5"},
      {"+ 4\n5", notANumber, kSentinel, "5"},
      {"--4\n5", notANumber, kSentinel, "5"},
      {"\x82\x51\n5", notANumber, kSentinel, "5"},  // full-width digit 2
      {std::string("\0\n5", 3), notANumber, kSentinel, "5"},
      {"\x1b[A\r\n5", notANumber, kSentinel, "5"},
      // The end of the input.
      {"", endOfInput, kSentinel, ""},
      {" \n\r\n\t", endOfInput, kSentinel, ""},
      {"-", endOfInput, kSentinel, ""},
      {"abc", endOfInput, kSentinel, ""},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "input \"" << c.input << "\"");
    std::stringbuf in{c.input, std::ios_base::in};
    std::stringbuf out{std::ios_base::out};
    Console console(in, out);
    std::int32_t value = kSentinel;
    EXPECT_STREQ(name(console.readInt(value)), name(c.read));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(rest(in), c.left);
    EXPECT_EQ(console.inputEnded(), c.read == endOfInput);
  }
}

struct RealCase {
  std::string input;
  Read read;
  double value;
  std::string left;
};

constexpr double kRealSentinel = 777.5;

TEST(ConsoleReadReal, FollowsTheNumberGrammar) {
  using enum Read;
  const std::vector<RealCase> cases = {
      {"20", number, 20, ""},
      {"2.5\n", number, 2.5, "\n"},
      {"-5", number, -5, ""},
      {"+5", number, 5, ""},
      {".5", number, 0.5, ""},
      {"5.", number, 5, ""},
      {"-.5 ", number, -0.5, " "},
      {"0.1", number, 0.1, ""},
      {"1e3", number, 1000, ""},
      {"1E+3", number, 1000, ""},
      {"25e-1", number, 2.5, ""},
      {"1.7976931348623157e308", number, std::numeric_limits<double>::max(), ""},
      {"2.2250738585072011e-308", number, 2.2250738585072011e-308, ""},
      {"0e999999", number, 0, ""},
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
      {std::string(Console::kMaxNumberLength + 1, '1') + "\n7", notANumber, kRealSentinel, "7"},
      // No number.
      {".\n7", notANumber, kRealSentinel, "7"},
      {"-.e5\n7", notANumber, kRealSentinel, "7"},
      {"inf\n7", notANumber, kRealSentinel, "7"},
      {"nan\n7", notANumber, kRealSentinel, "7"},
      {"e5\n7", notANumber, kRealSentinel, "7"},
      {"\x82\x51\x82\x4f\n7", notANumber, kRealSentinel, "7"},  // full-width 20
      // The end of the input, also in the middle of a number.
      {"", endOfInput, kRealSentinel, ""},
      {"\n\n", endOfInput, kRealSentinel, ""},
      {"1e", endOfInput, kRealSentinel, ""},
      {"-", endOfInput, kRealSentinel, ""},
      {"x", endOfInput, kRealSentinel, ""},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "input \"" << c.input.substr(0, 40) << "\"");
    std::stringbuf in{c.input, std::ios_base::in};
    std::stringbuf out{std::ios_base::out};
    Console console(in, out);
    double value = kRealSentinel;
    EXPECT_STREQ(name(console.readReal(value)), name(c.read));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(rest(in), c.left);
  }
}

TEST(ConsoleReadReal, LongNumbersUpToTheLimitAreExact) {
  const std::string number = "0." + std::string(Console::kMaxNumberLength - 2, '3');
  std::stringbuf in{number, std::ios_base::in};
  std::stringbuf out{std::ios_base::out};
  Console console(in, out);
  double value = 0;
  ASSERT_EQ(console.readReal(value), Read::number);
  EXPECT_EQ(value, std::strtod(number.c_str(), nullptr));
}

std::string printfReal(double value, int decimals) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string formatted(double value, int decimals) {
  std::string out;
  appendReal(out, value, decimals);
  return out;
}

TEST(ConsoleAppendReal, RoundsHalfwayToEven) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {17.5, 0, "18"},
      {0.5, 0, "0"},
      {1.5, 0, "2"},
      {-2.5, 0, "-2"},
      {0.25, 1, "0.2"},
      {0.75, 1, "0.8"},
      {32.25, 1, "32.2"},
      {32.75, 1, "32.8"},
      {0.35, 1, "0.3"},
      {0.45, 1, "0.5"},  // not exact halves
      {24.95, 1, "24.9"},
      {24.949999, 1, "24.9"},
      {24.950001, 1, "25.0"},
      {150.64, 1, "150.6"},
      {150.65, 1, "150.7"},
      {0, 1, "0.0"},
      {-0.0, 1, "-0.0"},
      {-0.04, 1, "-0.0"},
      {-0.05, 1, "-0.1"},
      {40, 0, "40"},
      {1e20, 1, "100000000000000000000.0"},
      {5461512, 1, "5461512.0"},
      {658008.0 / 26334, 1, "25.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " with " << c.decimals << " decimals");
    EXPECT_EQ(formatted(c.value, c.decimals), c.expected);
    EXPECT_EQ(formatted(c.value, c.decimals), printfReal(c.value, c.decimals));
  }
}

TEST(ConsoleAppendReal, MatchesTheCLibraryOnRandomValues) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<std::uint64_t> bits;
  std::uniform_real_distribution<double> odds(0, 6e6);
  std::uniform_int_distribution<int> tenths(0, 60'000'000);
  for (int i = 0; i < 200'000; ++i) {
    double value = 0;
    switch (i % 3) {
      case 0:
        value = odds(random);
        break;
      case 1:
        value = tenths(random) / 10.0 + 0.05;
        break;  // near a rounding edge
      default: {
        const std::uint64_t raw = bits(random);
        std::memcpy(&value, &raw, sizeof value);
        if (!std::isfinite(value)) continue;
      }
    }
    for (int decimals : {0, 1}) {
      ASSERT_EQ(formatted(value, decimals), printfReal(value, decimals))
          << "value " << std::hexfloat << value;
    }
  }
}

TEST(ConsoleAppendReal, WritesTheLargestDoubleInFull) {
  const double largest = std::numeric_limits<double>::max();
  EXPECT_EQ(formatted(largest, 1), printfReal(largest, 1));
  EXPECT_EQ(formatted(-largest, 0), printfReal(-largest, 0));
}

// An input that hands out one chunk per underflow, as a terminal hands out one line, and
// records what the program had written out by the time it had to wait.
class LineByLineInput : public std::streambuf {
 public:
  LineByLineInput(std::vector<std::string> chunks, const std::stringbuf& output)
      : chunks_(std::move(chunks)), output_(output) {}

  // The output that was visible at each wait.
  const std::vector<std::string>& visibleAtWait() const { return visible_; }

 protected:
  std::streamsize showmanyc() override { return 0; }
  int_type underflow() override {
    visible_.push_back(output_.str());
    if (next_ == chunks_.size()) return traits_type::eof();
    current_ = chunks_[next_++];
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_[0]);
  }

 private:
  std::vector<std::string> chunks_;
  std::size_t next_ = 0;
  std::string current_;
  const std::stringbuf& output_;
  std::vector<std::string> visible_;
};

TEST(ConsoleFlush, EveryPromptIsOutBeforeTheProgramWaits) {
  std::stringbuf out{std::ios_base::out};
  LineByLineInput in({"2\n", "20 0\n", "10\n", "10\n", "x\n", "1\n", "4\n"}, out);
  {
    Console console(in, out);
    runMainLoop(console);
  }
  const std::vector<std::string>& visible = in.visibleAtWait();
  // "20 0" answers two prompts in a row: the low-level prompt never waits.
  const std::string_view prompts[] = {
      text::kMenuPrompt,   text::kHighLevelPrompt, text::kSpellsPrompt, text::kTrapsPrompt,
      text::kDetailPrompt, text::kDetailPrompt,    text::kMenuPrompt};
  ASSERT_EQ(visible.size(), std::size(prompts));
  for (std::size_t i = 0; i < visible.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "wait " << i);
    EXPECT_TRUE(visible[i].ends_with(prompts[i]));
  }
  EXPECT_TRUE(out.str().ends_with(text::kFarewell));
}

// An output that counts how often it is written to.
class CountingOutput : public std::stringbuf {
 public:
  int writes = 0;

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    ++writes;
    return std::stringbuf::xsputn(s, n);
  }
};

TEST(ConsoleFlush, WritesLongScriptedRunsInLargeBlocks) {
  std::string input;
  for (int i = 0; i < 200; ++i) input += "2\n4 12 14 10\n1\n";
  input += "4\n";
  std::stringbuf in{input, std::ios_base::in};
  CountingOutput out;
  {
    Console console(in, out);
    runMainLoop(console);
  }
  const std::size_t size = out.str().size();
  ASSERT_GT(size, 300'000u);
  EXPECT_LE(out.writes, static_cast<int>(size / (std::size_t{32} * 1024)) + 1);
}

}  // namespace
}  // namespace zanberg
