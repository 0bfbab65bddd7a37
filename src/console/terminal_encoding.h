// The encoding in which a terminal shows the texts, from its locale's character set.
#ifndef ZANBERG_CONSOLE_TERMINAL_ENCODING_H_
#define ZANBERG_CONSOLE_TERMINAL_ENCODING_H_

#include <optional>
#include <string_view>

#include "text/text.h"

namespace zanberg {

// CP932 for a character set that is Shift_JIS under any of its names ("SHIFT_JIS", "SJIS",
// "CP932", "WINDOWS-31J", "MS_KANJI", in any case, with or without "-" and "_"); UTF-8 for
// every other one, an unknown or empty one included: UTF-8 is what terminals show today, and
// the ASCII of a "C" locale cannot show Japanese at all.
text::Encoding encodingForCharset(std::string_view charset);

// The encoding that a character set's name names: CP932 for Shift_JIS's names (as above), UTF-8
// for UTF-8's ("UTF-8", "utf8", ...), nothing for any other.
std::optional<text::Encoding> namedEncoding(std::string_view charset);

}  // namespace zanberg

#endif  // ZANBERG_CONSOLE_TERMINAL_ENCODING_H_
