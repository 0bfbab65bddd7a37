#include "console/terminal_encoding.h"

#include <string>

namespace zanberg {

text::Encoding encodingForCharset(std::string_view charset) {
  std::string name;
  for (const char c : charset) {
    if (c == '-' || c == '_') continue;
    name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  for (const std::string_view shiftJis : {"SHIFTJIS", "SJIS", "CP932", "WINDOWS31J", "MSKANJI"}) {
    if (name == shiftJis) return text::Encoding::cp932;
  }
  return text::Encoding::utf8;
}

}  // namespace zanberg
