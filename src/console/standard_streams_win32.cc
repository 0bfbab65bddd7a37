#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "console/standard_streams.h"
#include "console/windows_console.h"

namespace zanberg {

namespace {

// The system's message for error, without its trailing full stop and line end.
std::string describe(const char* what, DWORD error) {
  char buffer[512] = {};
  DWORD length = 0;
  for (const WORD language :
       {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)}) {
    length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                            error, language, buffer, sizeof buffer, nullptr);
    if (length != 0) break;
  }
  std::string message(buffer, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  if (message.empty()) message = "error " + std::to_string(error);
  return std::string(what) + ": " + message;
}

constexpr const char* kCannotRead = "cannot read standard input";
constexpr const char* kCannotWrite = "cannot write standard output";

// The most one call of ReadFile, WriteFile or WriteConsoleW is given: older consoles refuse
// large buffers.
constexpr DWORD kLargestCall = 16 * 1024;

class StandardInput final : public ByteInput {
 public:
  IoResult read(std::span<char> buffer) override {
    if (ended_) return {};
    DWORD n = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), kLargestCall));
    if (!ReadFile(handle_, buffer.data(), size, &n, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {};
      return {0, describe(kCannotRead, error)};
    }
    // Ctrl-Z ends the input, typed at a console (then Enter) as in a file.
    if (const void* z = std::memchr(buffer.data(), '\x1a', n); z != nullptr) {
      n = static_cast<DWORD>(static_cast<const char*>(z) - buffer.data());
      ended_ = true;
    }
    return {n, {}};
  }

 private:
  HANDLE handle_ = GetStdHandle(STD_INPUT_HANDLE);
  bool ended_ = false;
};

// Writes all of bytes to handle.
IoResult writeAll(HANDLE handle, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kLargestCall));
    if (!WriteFile(handle, bytes.data() + done, size, &n, nullptr)) {
      return {done, describe(kCannotWrite, GetLastError())};
    }
    if (n == 0) return {done, describe(kCannotWrite, ERROR_WRITE_FAULT)};
    done += n;
  }
  return {done, {}};
}

std::string withCrLf(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (const char c : bytes) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// A file or a pipe: the dialogue's bytes with CR LF line ends, as Windows programs write text.
class FileOutput final : public ByteOutput {
 public:
  explicit FileOutput(HANDLE handle) : handle_(handle) {}

  IoResult write(std::string_view bytes) override {
    const IoResult result = writeAll(handle_, withCrLf(bytes));
    if (result.failed()) return result;
    return {bytes.size(), {}};
  }

 private:
  HANDLE handle_;
};

// A console: the UTF-8 texts as characters, through WriteConsoleW, which shows them whatever
// the console's code page is and changes nothing of it. Should the console refuse them, the
// characters that it has not taken go out as bytes of the encoding that was asked for, and so
// does everything after them. Each write holds whole texts (ByteOutput), so a write is whole
// UTF-8 characters, and its UTF-16 form can be cut at any place between two of them.
class ConsoleOutput final : public ByteOutput {
 public:
  ConsoleOutput(ConsoleCalls calls, text::Encoding fallback)
      : calls_(std::move(calls)), fallback_(fallback) {}

  IoResult write(std::string_view bytes) override {
    const std::wstring characters = toUtf16(withCrLf(bytes));
    std::size_t done = 0;
    if (!fallenBack_) {
      done = writeCharacters(characters);
      if (done == characters.size()) return {bytes.size(), {}};
      fallenBack_ = true;
    }
    const UINT codePage = fallback_ == text::Encoding::utf8 ? CP_UTF8 : 932;
    const IoResult result =
        calls_.writeBytes(toBytes(std::wstring_view(characters).substr(done), codePage));
    if (result.failed()) return result;
    return {bytes.size(), {}};
  }

 private:
  static std::wstring toUtf16(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    std::wstring out(utf8.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), size);
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
  }

  static std::string toBytes(std::wstring_view characters, UINT codePage) {
    const int size = static_cast<int>(characters.size());
    std::string out(characters.size() * 3, '\0');
    const int n = WideCharToMultiByte(codePage, 0, characters.data(), size, out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
  }

  // Writes the characters in calls of a size that every console takes; returns how many the
  // console took before it refused one, or all of them.
  std::size_t writeCharacters(const std::wstring& characters) const {
    std::size_t done = 0;
    while (done < characters.size()) {
      const std::size_t size = std::min<std::size_t>(characters.size() - done, kLargestCall / 2);
      DWORD n = 0;
      if (!calls_.writeCharacters(std::wstring_view(characters).substr(done, size), n) || n == 0) {
        break;
      }
      done += std::min<std::size_t>(n, size);
    }
    return done;
  }

  ConsoleCalls calls_;
  text::Encoding fallback_;
  bool fallenBack_ = false;
};

// GetConsoleMode, not _isatty: the NUL device is a character device but no console.
bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

std::unique_ptr<ByteOutput> makeConsoleOutput(ConsoleCalls calls, text::Encoding fallback) {
  return std::make_unique<ConsoleOutput>(std::move(calls), fallback);
}

StandardStreams openStandardStreams(std::optional<text::Encoding> chosen) {
  const text::Encoding encoding = chosen.value_or(text::Encoding::cp932);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (isConsole(output)) {
    ConsoleCalls calls{[output](std::wstring_view characters, DWORD& written) {
                         return WriteConsoleW(output, characters.data(),
                                              static_cast<DWORD>(characters.size()), &written,
                                              nullptr) != 0;
                       },
                       [output](std::string_view bytes) { return writeAll(output, bytes); }};
    return {std::make_unique<StandardInput>(), makeConsoleOutput(std::move(calls), encoding),
            text::Encoding::utf8};
  }
  return {std::make_unique<StandardInput>(), std::make_unique<FileOutput>(output), encoding};
}

text::Encoding standardErrorEncoding(std::optional<text::Encoding> chosen) {
  if (isConsole(GetStdHandle(STD_ERROR_HANDLE))) return text::Encoding::utf8;
  return chosen.value_or(text::Encoding::cp932);
}

void writeStandardError(std::string_view line) { writeStandardErrorText(std::string(line) + "\n"); }

bool standardErrorIsTerminal() { return isConsole(GetStdHandle(STD_ERROR_HANDLE)); }

void writeStandardErrorText(std::string_view text) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (!isConsole(error)) {
    static_cast<void>(writeAll(error, withCrLf(std::string(text))));
    return;
  }
  ConsoleCalls calls{[error](std::wstring_view characters, DWORD& written) {
                       return WriteConsoleW(error, characters.data(),
                                            static_cast<DWORD>(characters.size()), &written,
                                            nullptr) != 0;
                     },
                     [error](std::string_view bytes) { return writeAll(error, bytes); }};
  static_cast<void>(ConsoleOutput(std::move(calls), text::Encoding::cp932).write(text));
}

std::FILE* openForReading(const std::string& path) {
  // The path in UTF-16, as Windows names files whatever the code page.
  const int size = static_cast<int>(path.size());
  std::wstring wide(path.size() + 1, L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.data(), size, wide.data(), size);
  wide.resize(static_cast<std::size_t>(std::max(n, 0)));
  return _wfopen(wide.c_str(), L"rb");
}

CommandLineWords readCommandLine(int argc, const char* const* argv) {
  CommandLineWords read;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    // Out of memory: the arguments as the C runtime gives them, taken as UTF-8.
    const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
    return wordsInEncoding(arguments.empty() ? arguments : arguments.subspan(1),
                           text::Encoding::utf8);
  }
  for (int i = 1; i < count; ++i) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string word(static_cast<std::size_t>(std::max(length, 1)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, word.data(), length, nullptr, nullptr);
    word.resize(word.size() - 1);  // the NUL
    read.words.push_back(std::move(word));
  }
  LocalFree(wide);
  return read;
}

}  // namespace zanberg
