/*
 * Maps a character set's name to an encoding, and turns command-line arguments into words in a
 * given encoding, noting the first byte that does not fit it.
 */
#include "console/terminal_encoding.h"

#include <string>

#include "console/standard_streams.h"
#include "text/encodings.h"

namespace zanberg {

std::optional<text::Encoding> namedEncoding(std::string_view charset) {
  std::string name;
  for (const char c : charset) {
    if (c == '-' || c == '_') continue;
    // Only ASCII letters change, whatever the locale: "Shift_JIS" becomes "SHIFTJIS", the form the
    // names below are spelled in.
    name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  for (const std::string_view shiftJis : {"SHIFTJIS", "SJIS", "CP932", "WINDOWS31J", "MSKANJI"}) {
    if (name == shiftJis) return text::Encoding::cp932;
  }
  if (name == "UTF8") return text::Encoding::utf8;
  return std::nullopt;
}

text::Encoding encodingForCharset(std::string_view charset) {
  return namedEncoding(charset).value_or(text::Encoding::utf8);
}

CommandLineWords wordsInEncoding(std::span<const char* const> arguments, text::Encoding encoding) {
  CommandLineWords read;
  read.read = encoding;
  for (const char* argument : arguments) {
    const std::string_view word = argument;
    std::optional<std::size_t> bad;
    if (encoding == text::Encoding::cp932) {
      text::FromCp932 converted = text::utf8FromCp932(word);
      bad = converted.badByte;
      // A word that fails to convert keeps its original bytes, so words still match the arguments
      // one to one.
      read.words.push_back(bad ? std::string(word) : std::move(converted.utf8));
    } else {
      bad = text::firstBadUtf8(word);
      read.words.emplace_back(word);
    }
    // The word is already appended, so its index is size() - 1; later bad words don't replace the
    // first.
    if (bad && !read.bad) read.bad = CommandLineWords::Bad{read.words.size() - 1, *bad};
  }
  return read;
}

}  // namespace zanberg
