// The process's standard input and output as the console's byte streams. Each platform has a
// file of its own: standard_streams_posix.cc and standard_streams_win32.cc.
#ifndef ZANBERG_CONSOLE_STANDARD_STREAMS_H_
#define ZANBERG_CONSOLE_STANDARD_STREAMS_H_

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/streams.h"
#include "text/text.h"

namespace zanberg {

struct StandardStreams {
  std::unique_ptr<ByteInput> input;
  std::unique_ptr<ByteOutput> output;
  text::Encoding encoding;  // what the console is to write to output
};

// Opens standard input and output for texts in encoding, or, when it is empty, in the
// output's own: CP932 for a file or a pipe, and on POSIX for a terminal the encoding of its
// locale's character set (LC_CTYPE, as the environment sets it; see terminal_encoding.h).
//
// POSIX: the bytes go out as they are. A read that is interrupted is tried again, and one of
// a non-blocking input waits until the input is readable; the end of a terminal's input ends
// the last line on it.
//
// Windows: a console on standard output is given characters (UTF-16), so that the texts are
// readable whatever its code page, and nothing of the console's state is changed; the
// dialogue is then made in UTF-8 for the conversion. A file or a pipe is given the bytes of
// encoding with CR LF line ends. Ctrl-Z ends the input, as in a text-mode stream.
StandardStreams openStandardStreams(std::optional<text::Encoding> encoding);

// The encoding of a line for standard error: chosen when given, else UTF-8 for a Windows
// console (which is given characters) and on POSIX for a terminal the encoding of its locale,
// as for the output; for a file or a pipe, UTF-8 where the locale's character set, or the
// locale's name where it is not installed, is UTF-8 ("ja_JP.UTF-8"), else CP932.
text::Encoding standardErrorEncoding(std::optional<text::Encoding> chosen);

// The arguments after the program's name, as UTF-8: on POSIX read in the character set of the
// locale (LC_ALL, LC_CTYPE, LANG), CP932 where it is Shift_JIS and UTF-8 for every other one;
// on Windows from the command line in UTF-16, whatever the code page; in WebAssembly as UTF-8.
// An argument that is not valid in its encoding stays as it came, and bad names the first one.
struct CommandLineWords {
  std::vector<std::string> words;
  text::Encoding read = text::Encoding::utf8;
  struct Bad {
    std::size_t word;  // its index in words
    std::size_t byte;  // the offset of its first byte that is no character
  };
  std::optional<Bad> bad;
};
CommandLineWords readCommandLine(int argc, const char* const* argv);

// The words of a command line read in encoding: as they are from UTF-8, converted from CP932.
CommandLineWords wordsInEncoding(std::span<const char* const> arguments, text::Encoding encoding);

// The file of a path (UTF-8) opened to read its bytes, or nullptr with errno set.
std::FILE* openForReading(const std::string& path);

// Writes one line, and a line end, to standard error; a failure is not reported.
void writeStandardError(std::string_view line);

// Whether standard error is a terminal (on Windows a console), where a line can be rewritten
// ("\r"); never in WebAssembly.
bool standardErrorIsTerminal();
// Writes ASCII text to standard error as it is, no line end added; a failure is not reported.
void writeStandardErrorText(std::string_view text);

}  // namespace zanberg

#endif  // ZANBERG_CONSOLE_STANDARD_STREAMS_H_
