#include "text/message.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "text/cp932.h"
#include "text/utf8.h"

namespace zanberg::text {

namespace {

std::string toCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Character decoded = decodeUtf8(utf8.data(), utf8.size());
    const std::size_t length = decoded.length;
    const Cp932Code* row = length < 2 ? std::end(kCp932Codes) : findCp932Code(decoded.character);
    if (row == std::end(kCp932Codes)) {
      out += utf8.front();
      utf8.remove_prefix(1);
      continue;
    }
    out += static_cast<char>(row->code >> 8);
    out += static_cast<char>(row->code & 0xFF);
    utf8.remove_prefix(length);
  }
  return out;
}

}  // namespace

std::string quote(std::string_view word) {
  std::string quoted;
  quoted.reserve(word.size() + 2);
  quoted += '\'';
  quoted += word;
  quoted += '\'';
  return quoted;
}

std::string Message::in(Language language, Encoding encoding) const {
  if (language == Language::english) return english;
  return encoding == Encoding::utf8 ? japanese : toCp932(japanese);
}

}  // namespace zanberg::text
