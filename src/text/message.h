// A line for the user that is none of the dialogue's fixed texts, such as a fault of the
// command line, in English and in Japanese.
#ifndef ZANBERG_TEXT_MESSAGE_H_
#define ZANBERG_TEXT_MESSAGE_H_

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

  // The message in language. Japanese is given in encoding: in CP932, bytes that are no UTF-8
  // of a character that CP932 has (what the user wrote, as a rule) go out as they came.
  // English goes out as it is.
  std::string in(Language language, Encoding encoding) const;
};

// A word in single quotes, as the messages name what the user wrote.
std::string quote(std::string_view word);

}  // namespace zanberg::text

#endif  // ZANBERG_TEXT_MESSAGE_H_
