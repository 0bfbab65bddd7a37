#include "console/console.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

namespace zanberg {

namespace {

// Pending output beyond this size is written out without waiting for a read.
constexpr std::size_t kFlushSize = std::size_t{64} * 1024;

// Room for any double in "%.1f": 309 digits, sign, point and decimal.
constexpr std::size_t kMaxRealWidth = 320;

constexpr int kEnd = std::char_traits<char>::eof();

bool isWhiteSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

bool isSign(int c) { return c == '+' || c == '-'; }

}  // namespace

void appendReal(std::string& out, double value, int decimals) {
  // std::to_chars with a precision is defined to print as printf does, exactly rounded, and
  // unlike printf it does the same on every C runtime.
  char buffer[kMaxRealWidth];
  const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                    std::chars_format::fixed, decimals);
  out.append(std::begin(buffer), result.ptr);
}

Console::Console(std::streambuf& input, std::streambuf& output) : input_(input), output_(output) {
  pending_.reserve(kFlushSize + kMaxRealWidth);
}

void Console::write(std::string_view text) {
  pending_.append(text);
  if (pending_.size() >= kFlushSize) flush();
}

void Console::write(const text::RealText& text, double value) {
  pending_.append(text.before);
  appendReal(pending_, value, text.decimals);
  write(text.after);
}

void Console::flush() {
  if (!pending_.empty()) {
    output_.sputn(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
  }
  output_.pubsync();
}

// The next input character, or kEnd. When no character is known to be available, the read
// may wait for the user, so everything written so far goes out first. The end is final: a
// terminal reports it once, for one Ctrl-D, and would wait again if asked again.
int Console::peek() {
  if (endSeen_) return kEnd;
  if (input_.in_avail() <= 0) flush();
  const int c = input_.sgetc();
  endSeen_ = c == kEnd;
  return c;
}

void Console::skipWhiteSpace() {
  while (isWhiteSpace(peek())) advance();
}

// Ends a read that found no usable number: the rest of the line goes, so that the next read
// starts afresh on the next line.
Read Console::refuse() {
  for (int c = peek(); c != kEnd; c = peek()) {
    advance();
    if (c == '\n') return Read::notANumber;
  }
  return Read::endOfInput;
}

Read Console::readInt(std::int32_t& value) { return noteEnd(scanInt(value)); }

Read Console::readReal(double& value) { return noteEnd(scanReal(value)); }

Read Console::noteEnd(Read read) {
  if (read == Read::endOfInput) inputEnded_ = true;
  return read;
}

Read Console::scanInt(std::int32_t& value) {
  skipWhiteSpace();
  int c = peek();
  if (c == kEnd) return Read::endOfInput;
  const bool negative = c == '-';
  if (isSign(c)) {
    advance();
    c = peek();
  }
  if (!isDigit(c)) return refuse();

  // The magnitude may reach 2^31 for the most negative value; beyond that only the digits are
  // consumed.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; isDigit(c); c = peek()) {
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (c - '0');
    advance();
  }
  if (magnitude > (negative ? kLimit : kLimit - 1)) return refuse();
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return Read::number;
}

Read Console::scanReal(double& value) {
  skipWhiteSpace();
  int c = peek();
  if (c == kEnd) return Read::endOfInput;

  // The number's characters are gathered as std::from_chars reads them: without a '+'.
  std::string number;
  bool tooLong = false;
  const auto take = [&] {
    if (number.size() < kMaxNumberLength) {
      number.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
    advance();
    c = peek();
  };
  const auto takeDigits = [&] {
    int count = 0;
    for (; isDigit(c); ++count) take();
    return count;
  };

  if (c == '-') {
    take();
  } else if (c == '+') {
    advance();
    c = peek();
  }
  int digits = takeDigits();
  if (c == '.') {
    take();
    digits += takeDigits();
  }
  if (digits == 0) return refuse();
  if (c == 'e' || c == 'E') {
    take();
    if (c == '-') {
      take();
    } else if (c == '+') {
      advance();
      c = peek();
    }
    if (takeDigits() == 0) return refuse();
  }
  if (tooLong) return refuse();

  double parsed = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
  if (result.ec != std::errc{}) return refuse();
  value = parsed;
  return Read::number;
}

}  // namespace zanberg
