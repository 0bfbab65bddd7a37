// A line for the user that is none of the dialogue's fixed texts, such as a fault of the
// command line, in English and in Japanese.
#ifndef ZANBERG_TEXT_MESSAGE_H_
#define ZANBERG_TEXT_MESSAGE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text.h"

namespace zanberg::text {

enum class Language : unsigned char {
  english,  // the default, in ASCII apart from what the user wrote
  japanese,
};

struct Message {
  std::string english;
  std::string japanese;  // UTF-8

  // The message in language, in encoding (inEncoding).
  std::string in(Language language, Encoding encoding) const;
};

// UTF-8 text in encoding: in CP932, a character that CP932 cannot write as \u{1F600}, and a
// byte that is no UTF-8 as \xE7.
std::string inEncoding(std::string_view utf8, Encoding encoding);

// A number in a message, in decimal digits.
inline std::string decimal(int value) { return std::to_string(value); }
inline std::string decimal(std::size_t value) { return std::to_string(value); }
// value in upper-case hexadecimal, at least digits digits ("0A"), without printf's machinery,
// which is most of a small program's code.
std::string hexadecimal(std::uint32_t value, int digits);

// A word in single quotes, as the messages name what the user wrote: a line end, a carriage
// return and a tab written \n, \r and \t, any other control character and any byte that is
// no UTF-8 as \x1B, so that a message is one line and nothing the user wrote reaches a
// terminal as a control sequence.
std::string quote(std::string_view word);
// The same in the corner brackets of Japanese, for a Japanese message: 「初動」.
std::string quoteJa(std::string_view word);

}  // namespace zanberg::text

#endif  // ZANBERG_TEXT_MESSAGE_H_
