// Fixed texts of the dialogue: each held in both of the encodings the program can write.
//
// Every text exists as Shift_JIS (code page 932) bytes, the program's default output, and as
// UTF-8, for terminals that show UTF-8 and for the Windows console, which takes characters.
// Both forms are made at compile time (see cp932.h), so choosing one costs nothing.
#ifndef ZANBERG_TEXT_TEXT_H_
#define ZANBERG_TEXT_TEXT_H_

#include <string_view>

namespace zanberg::text {

// The encodings of the texts.
enum class Encoding : unsigned char {
  cp932,  // Shift_JIS as Windows writes it: the default, byte for byte the same everywhere
  utf8,
};

// A fixed text in both encodings; "\n" is the line end.
struct Text {
  std::string_view cp932;
  std::string_view utf8;

  constexpr std::string_view in(Encoding encoding) const {
    return encoding == Encoding::utf8 ? utf8 : cp932;
  }
};

// A fixed text with one real in it, printed as "%.0f" or "%.1f": before, the number, after.
struct RealText {
  Text before;
  int decimals;  // 0 or 1
  Text after;
};

// The texts of one report result: the line for a hand form that cannot occur, and the line
// that tells its odds.
struct ResultLine {
  Text neverText;
  RealText oddsText;
};

}  // namespace zanberg::text

#endif  // ZANBERG_TEXT_TEXT_H_
