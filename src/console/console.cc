#include "console/console.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#if !defined(__wasi__)
#include "fast_float/fast_float.h"
#endif
#include "format/format_real.h"

namespace zanberg {

namespace {

constexpr int kEnd = -1;

bool isWhiteSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The largest integer below which every integer is a double.
constexpr std::uint64_t kExactIntegers = std::uint64_t{1} << 53;

}  // namespace

Console::Console(ByteInput& input, ByteOutput& output, text::Encoding encoding)
    : input_(input), output_(output), encoding_(encoding) {}

Console::~Console() { flush(); }

// Room for size more output bytes, written out first if they would not fit; nullptr once the
// dialogue is over.
char* Console::reserve(std::size_t size) {
  if (over_) return nullptr;
  if (pending_ + size > kBufferSize) flush();
  if (over_) return nullptr;  // the flush failed
  return out_ + pending_;
}

void Console::write(const text::Text& text) {
  const std::string_view bytes = text.in(encoding_);
  assert(bytes.size() <= kBufferSize);
  char* out = reserve(bytes.size());
  if (out == nullptr) return;
  std::memcpy(out, bytes.data(), bytes.size());
  pending_ += bytes.size();
}

void Console::write(const text::RealText& text, double value) {
  const std::string_view before = text.before.in(encoding_);
  const std::string_view after = text.after.in(encoding_);
  assert(before.size() + kMaxRealLength + after.size() <= kBufferSize);
  char* out = reserve(before.size() + kMaxRealLength + after.size());
  if (out == nullptr) return;
  std::memcpy(out, before.data(), before.size());
  out = formatReal(out + before.size(), value, text.decimals);
  std::memcpy(out, after.data(), after.size());
  pending_ = static_cast<std::size_t>(out + after.size() - out_);
}

void Console::flush() {
  if (pending_ == 0) return;
  const IoResult result = output_.write({out_, pending_});
  pending_ = 0;
  if (result.failed()) fail(result.error);
}

// A write failed: the dialogue is over, and input not yet taken is dropped, so that nothing
// more is read.
void Console::fail(std::string failure) {
  if (over_) return;
  over_ = true;
  failure_ = std::move(failure);
  next_ = end_ = 0;
}

// Reads more input once the buffer is used up. Reading may wait for the user, so everything
// written so far goes out first. The end is final: a terminal reports it once, for one Ctrl-D,
// and would wait again if asked again. A read that fails ends the input like its end.
int Console::refill() {
  if (over_ || inputEnded_) return kEnd;
  flush();
  if (over_) return kEnd;
  const IoResult result = input_.read(in_);
  next_ = 0;
  end_ = result.bytes;
  if (end_ == 0) {
    inputEnded_ = true;
    failure_ = result.error;
    return kEnd;
  }
  if (atStart_) {
    atStart_ = false;
    skipByteOrderMark();
    if (next_ == end_) return refill();
  }
  return static_cast<unsigned char>(in_[next_]);
}

// A UTF-8 byte order mark at the very start of the input, as Notepad and PowerShell write it,
// is no part of an answer: it is skipped, whether it comes in one read or in several. Anywhere
// else its bytes are what they are.
void Console::skipByteOrderMark() {
  static constexpr std::string_view kMark = "\xEF\xBB\xBF";
  while (end_ < kMark.size() && kMark.starts_with(std::string_view(in_, end_))) {
    const IoResult more = input_.read(std::span<char>(in_ + end_, kMark.size() - end_));
    if (more.bytes == 0) {
      inputEnded_ = true;  // what came stays, as the input's last bytes
      failure_ = more.error;
      return;
    }
    end_ += more.bytes;
  }
  if (std::string_view(in_, end_).starts_with(kMark)) next_ = kMark.size();
}

// A read found the end of the input: the dialogue is over. On a terminal the last line,
// which holds a prompt, is ended first.
Read Console::endDialogue() {
  if (!over_ && output_.endsLineAtEndOfInput()) {
    static constexpr text::Text kLineEnd{"\n", "\n"};
    write(kLineEnd);
  }
  flush();
  over_ = true;
  return Read::end;
}

void Console::skipWhiteSpace() {
  while (isWhiteSpace(peek())) advance();
}

// Takes a sign, if there is one: '-', '+' or 0.
char Console::takeSign() {
  const int c = peek();
  if (c != '-' && c != '+') return 0;
  advance();
  return static_cast<char>(c);
}

// Ends a read that found no usable number: the rest of the line goes, so that the next read
// starts afresh on the next line.
Read Console::refuse() {
  for (int c = peek(); c != kEnd; c = peek()) {
    advance();
    if (c == '\n') return Read::notANumber;
  }
  return endDialogue();
}

Read Console::readInt(std::int32_t& value) {
  skipWhiteSpace();
  if (peek() == kEnd) return endDialogue();
  const bool negative = takeSign() == '-';
  if (!isDigit(peek())) return refuse();

  // The magnitude may reach 2^31 for the most negative value; beyond that only the digits are
  // consumed.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (int c = peek(); isDigit(c); c = peek()) {
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (c - '0');
    advance();
  }
  if (magnitude > (negative ? kLimit : kLimit - 1)) return refuse();
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return Read::number;
}

// The number's characters are gathered as fast_float reads them, without a '+'. The common
// answers, a few digits with perhaps a fraction, are converted at once: an integer below 2^53
// and a power of ten up to 10^22 are both exact doubles, so their one division is the
// correctly rounded value. Everything else goes through fast_float, which rounds correctly
// whatever the number of digits, and reads the same in every locale and C++ library.
Read Console::readReal(double& value) {
  skipWhiteSpace();
  if (peek() == kEnd) return endDialogue();

  char number[kMaxNumberLength + 1];  // and a NUL after them, for strtod
  std::size_t length = 0;             // characters typed, the sign included
  std::size_t gathered = 0;           // characters in number
  const auto take = [&](int c) {
    if (length < kMaxNumberLength) number[gathered++] = static_cast<char>(c);
    ++length;
    advance();
  };

  std::uint64_t digits = 0;  // the digits as an integer, while it is exact
  bool exact = true;
  bool nonzero = false;  // a digit of the significand is not 0
  std::size_t fractionDigits = 0;
  const auto takeSignificandDigits = [&](bool fraction) {
    std::size_t count = 0;
    for (int c = peek(); isDigit(c); c = peek(), ++count) {
      take(c);
      if (digits >= kExactIntegers / 10) exact = false;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (c != '0') nonzero = true;
      if (fraction) ++fractionDigits;
    }
    return count;
  };
  const auto takeExponentDigits = [&] {
    std::size_t count = 0;
    for (int c = peek(); isDigit(c); c = peek(), ++count) take(c);
    return count;
  };

  const char sign = takeSign();
  if (sign != 0) ++length;
  if (sign == '-') number[gathered++] = '-';
  std::size_t count = takeSignificandDigits(false);
  if (peek() == '.') {
    take('.');
    count += takeSignificandDigits(true);
  }
  if (count == 0) return refuse();
  if (const int e = peek(); e == 'e' || e == 'E') {
    exact = false;
    take(e);
    if (const int exponentSign = peek(); exponentSign == '-' || exponentSign == '+') {
      take(exponentSign);
    }
    if (takeExponentDigits() == 0) return refuse();
  }
  if (length > kMaxNumberLength) return refuse();

  if (exact && fractionDigits < std::size(kExactPowersOfTen)) {
    const double magnitude = static_cast<double>(digits) / kExactPowersOfTen[fractionDigits];
    value = sign == '-' ? -magnitude : magnitude;
    return Read::number;
  }
  double parsed = 0;
#if defined(__wasi__)
  // The page's module reads with wasi-libc's strtod, which rounds correctly too, in the one
  // locale that WASI has, and carries no table of powers (10 KiB less for the page to load).
  // The characters are those checked above, a sign, digits, a point and an exponent.
  number[gathered] = '\0';
  char* end = nullptr;
  parsed = std::strtod(number, &end);
  if (end != number + gathered) return refuse();
#else
  const auto result = fast_float::from_chars(number, number + gathered, parsed);
  if (result.ec != std::errc{} || result.ptr != number + gathered) return refuse();
#endif
  // A magnitude beyond a double: fast_float from version 4 on reports it as out of range,
  // earlier versions give infinity or zero without an error. Both are refused here.
  if (!std::isfinite(parsed) || (parsed == 0 && nonzero)) return refuse();
  value = parsed;
  return Read::number;
}

}  // namespace zanberg
