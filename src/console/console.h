// Console dialogue: writes fixed texts and reals, and reads the numbers the user types.
//
// The console sits between the dialogue and two byte streams, so that the real program runs
// over standard input and output and the tests over bytes in memory. Output is buffered and
// written out whenever the console is about to wait for input, when much is pending, and on
// flush(): every prompt is visible before the program waits for its answer, and a scripted run
// over files is not written one text at a time.
#ifndef ZANBERG_CONSOLE_CONSOLE_H_
#define ZANBERG_CONSOLE_CONSOLE_H_

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>

#include "text/cp932.h"

namespace zanberg {

// What a read of a number found.
enum class Read {
  number,      // a number, stored in the target
  notANumber,  // no number, or one beyond the range of its type; the line was dropped
  endOfInput,  // the input ended before a number was complete
};

class Console {
 public:
  // Reads from input and writes to output; both must outlive the console.
  Console(std::streambuf& input, std::streambuf& output);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes the bytes of a fixed text unchanged.
  void write(std::string_view text);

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
  // answer consumes input. Stores nothing and returns Read::endOfInput when the input ends
  // before a number is complete.
  Read readInt(std::int32_t& value);

  // Reads a real as readInt reads an integer, the form being that of "%lf": an optional sign,
  // decimal digits with an optional "." and fraction (at least one digit in all: "5." and
  // ".5" are numbers), and an optional exponent, "e" or "E" with an optional sign and digits.
  // An "e" with no digit after it ("1e", "1e+") makes the whole answer no number. There are
  // no "inf", "nan" or hexadecimal forms. A number whose magnitude a double cannot hold,
  // too large (1e400) or too small but for zero (1e-400), or of more than kMaxNumberLength
  // characters, is no number either.
  Read readReal(double& value);

  // True once a read has returned Read::endOfInput.
  bool inputEnded() const { return inputEnded_; }

  // Writes out all pending output.
  void flush();

  // The longest number readReal takes, in characters.
  static constexpr std::size_t kMaxNumberLength = 800;

 private:
  int peek();
  void advance() { input_.sbumpc(); }
  void skipWhiteSpace();
  Read refuse();
  Read scanInt(std::int32_t& value);
  Read scanReal(double& value);
  Read noteEnd(Read read);

  std::streambuf& input_;
  std::streambuf& output_;
  std::string pending_;
  bool endSeen_ = false;     // the input stream has reported its end
  bool inputEnded_ = false;  // a read has returned Read::endOfInput
};

// Appends value to out as printf's "%.<decimals>f" writes it.
void appendReal(std::string& out, double value, int decimals);

}  // namespace zanberg

#endif  // ZANBERG_CONSOLE_CONSOLE_H_
