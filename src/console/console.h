// Console dialogue's input and output: writes fixed texts and reals, and reads the numbers the
// user types.
//
// The console sits between the dialogue and two byte streams (streams.h), so that the program
// runs over standard input and output and the tests over bytes in memory. Output is buffered
// and written out whenever the console is about to wait for input, when the buffer is full,
// and on flush(): every prompt is visible before the program waits for its answer, and a
// scripted run over files is written in large blocks.
#ifndef ZANBERG_CONSOLE_CONSOLE_H_
#define ZANBERG_CONSOLE_CONSOLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/streams.h"
#include "text/text.h"

namespace zanberg {

// What a read of a number found.
enum class Read {
  number,      // a number, stored in the target
  notANumber,  // no number, or one beyond the range of its type; the line was dropped
  end,         // the dialogue is over: the input ended, or reading or writing failed
};

class Console {
 public:
  // Reads from input and writes the texts to output in encoding; both streams must outlive
  // the console.
  Console(ByteInput& input, ByteOutput& output, text::Encoding encoding = text::Encoding::cp932);
  ~Console();  // writes out what is pending

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes a fixed text in the console's encoding. A text, with its number, must fit in the
  // buffer (kBufferSize; a precondition, asserted); the dialogue's longest is some hundred
  // bytes.
  void write(const text::Text& text);

  // Writes a text with value in the place of its "%.0f" or "%.1f": fixed-point, rounded to
  // the nearest, a value exactly halfway going to the even digit, as the C library prints it.
  void write(const text::RealText& text, double value);

  // Skips white space (blanks, tabs, line ends, CR included), then reads an optional sign and
  // decimal digits, as "%d" does, and stops at the first character that cannot continue the
  // number, which stays for the next read.
  //
  // Returns Read::number and stores the number when it fits in 32 bits. Stores nothing and
  // returns Read::notANumber when the input holds no number there or one that does not fit;
  // the rest of that input line, its line end included, is then dropped, so that every such
  // answer consumes input. Stores nothing and returns Read::end when the input ends before a
  // number is complete (see over()).
  [[nodiscard]] Read readInt(std::int32_t& value);

  // Reads a real as readInt reads an integer, the form being that of "%lf": an optional sign,
  // decimal digits with an optional "." and fraction (at least one digit in all: "5." and
  // ".5" are numbers), and an optional exponent, "e" or "E" with an optional sign and digits.
  // An "e" with no digit after it ("1e", "1e+") makes the whole answer no number. There are
  // no "inf", "nan" or hexadecimal forms. A number whose magnitude a double cannot hold,
  // too large (1e400) or too small but for zero (1e-400), or of more than kMaxNumberLength
  // characters, its sign included, is no number either.
  [[nodiscard]] Read readReal(double& value);

  // Writes out all pending output.
  void flush();

  // Once a read has found the end of the input (which a failed read also is), or a write has
  // failed, the dialogue is over: every read returns Read::end and every write is dropped;
  // what was written before is still written out. When a read finds the end on a terminal
  // (ByteOutput::endsLineAtEndOfInput), the console first ends the last line, so that the
  // shell's prompt starts a line of its own.
  bool over() const { return over_; }

  // Why reading or writing failed, such as "cannot write standard output: No space left on
  // device"; empty when nothing failed.
  const std::string& failure() const { return failure_; }

  // The longest number readReal takes, in characters.
  static constexpr std::size_t kMaxNumberLength = 800;

  // The size of each of the input and output buffers.
  static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

 private:
  // The tests' look at the input that has been read from the stream but not yet taken by a
  // read (tests/memory_streams.h).
  friend struct ConsoleTestSeam;

  int peek() { return next_ < end_ ? static_cast<unsigned char>(in_[next_]) : refill(); }
  void advance() { ++next_; }
  int refill();
  void skipByteOrderMark();
  void skipWhiteSpace();
  char takeSign();
  Read refuse();
  Read endDialogue();
  void fail(std::string failure);
  char* reserve(std::size_t size);

  ByteInput& input_;
  ByteOutput& output_;
  text::Encoding encoding_;
  bool atStart_ = true;      // nothing has been read yet
  bool inputEnded_ = false;  // the input stream has reported its end, or failed
  bool over_ = false;
  std::string failure_;
  std::size_t next_ = 0;     // the next input byte in in_
  std::size_t end_ = 0;      // the end of the bytes read into in_
  std::size_t pending_ = 0;  // output bytes in out_ not yet written
  char in_[kBufferSize];
  char out_[kBufferSize];
};

}  // namespace zanberg

#endif  // ZANBERG_CONSOLE_CONSOLE_H_
