// The Windows console as the console's output stream: the texts given to it as characters, so
// that they read the same whatever the console's code page.
#ifndef ZANBERG_CONSOLE_WINDOWS_CONSOLE_H_
#define ZANBERG_CONSOLE_WINDOWS_CONSOLE_H_

#include <windows.h>

#include <functional>
#include <memory>
#include <string_view>

#include "console/streams.h"
#include "text/text.h"

namespace zanberg {

// What the console output calls: WriteConsoleW and the writing of bytes to the same handle,
// apart so that a test can stand in for a console.
struct ConsoleCalls {
  // Writes characters as WriteConsoleW does: false when it fails; written tells how many it
  // took.
  std::function<bool(std::wstring_view characters, DWORD& written)> writeCharacters;
  // Writes all of bytes, or returns the error that stopped it.
  std::function<IoResult(std::string_view bytes)> writeBytes;
};

// An output that takes UTF-8 texts and writes them as characters with calls.writeCharacters,
// CR LF for each line end. Once that fails, what it did not take, and everything after it,
// goes to calls.writeBytes in fallback's encoding, each character written once.
std::unique_ptr<ByteOutput> makeConsoleOutput(ConsoleCalls calls, text::Encoding fallback);

}  // namespace zanberg

#endif  // ZANBERG_CONSOLE_WINDOWS_CONSOLE_H_
