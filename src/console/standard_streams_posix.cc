#include <errno.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/standard_streams.h"
#include "console/terminal_encoding.h"

namespace zanberg {

namespace {

std::string describe(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

// Waits until fd is ready for events, for a descriptor that its owner made non-blocking.
// Returns 0, or the error of poll.
int waitUntilReady(int fd, short events) {
  pollfd ready{fd, events, 0};
  while (poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool isBusy(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

class StandardInput final : public ByteInput {
 public:
  IoResult read(std::span<char> buffer) override {
    static constexpr const char* kWhat = "cannot read standard input";
    while (true) {
      const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
      if (n >= 0) return {static_cast<std::size_t>(n), {}};
      const int error = errno;
      if (error == EINTR) continue;
      if (!isBusy(error)) return {0, describe(kWhat, error)};
      if (const int failed = waitUntilReady(STDIN_FILENO, POLLIN); failed != 0) {
        return {0, describe(kWhat, failed)};
      }
    }
  }
};

// Writes all of bytes to fd: partial and interrupted writes go on, and a non-blocking
// descriptor is waited for.
IoResult writeAll(int fd, std::string_view bytes, const char* what) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    const int error = n == 0 ? EIO : errno;
    if (error == EINTR) continue;
    if (!isBusy(error)) return {done, describe(what, error)};
    if (const int failed = waitUntilReady(fd, POLLOUT); failed != 0) {
      return {done, describe(what, failed)};
    }
  }
  return {done, {}};
}

class StandardOutput final : public ByteOutput {
 public:
  IoResult write(std::string_view bytes) override {
    return writeAll(STDOUT_FILENO, bytes, "cannot write standard output");
  }

  bool endsLineAtEndOfInput() const override { return terminal_; }

 private:
  bool terminal_ = isatty(STDOUT_FILENO) == 1;
};

// The character set of the locale that the environment names for LC_CTYPE. The program's
// own locale goes back to "C" afterwards: nothing else of it depends on the locale.
std::string localeCharset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return {};
  std::string charset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");
  return charset;
}

// The character set that the locale's name gives for LC_CTYPE ("UTF-8" of "ja_JP.UTF-8@x"),
// or nothing.
std::string namedCharset() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view name(value);
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    return std::string(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  }
  return {};
}

}  // namespace

StandardStreams openStandardStreams(std::optional<text::Encoding> encoding) {
  if (!encoding) {
    encoding =
        isatty(STDOUT_FILENO) == 1 ? encodingForCharset(localeCharset()) : text::Encoding::cp932;
  }
  return {std::make_unique<StandardInput>(), std::make_unique<StandardOutput>(), *encoding};
}

text::Encoding standardErrorEncoding(std::optional<text::Encoding> chosen) {
  if (chosen) return *chosen;
  if (isatty(STDERR_FILENO) == 1) return encodingForCharset(localeCharset());
    // A file or a pipe: UTF-8 where the locale says so, as its name does even where the locale
    // is not installed ("ja_JP.UTF-8"); else CP932.
#if defined(__wasi__)
  // WASI's C library calls every locale UTF-8: the name alone tells.
  const std::string charset = namedCharset();
#else
  std::string charset = localeCharset();
  if (charset.empty() || charset == "ANSI_X3.4-1968") charset = namedCharset();
#endif
  return namedEncoding(charset) == text::Encoding::utf8 ? text::Encoding::utf8
                                                        : text::Encoding::cp932;
}

std::FILE* openForReading(const std::string& path) {
#if defined(__wasi__)
  // The page's module opens no file: its page gives a list on standard input ("-").
  static_cast<void>(path);
  errno = ENOTSUP;
  return nullptr;
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

CommandLineWords readCommandLine(int argc, const char* const* argv) {
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
  const std::span<const char* const> words = arguments.empty() ? arguments : arguments.subspan(1);
#if defined(__wasi__)
  const text::Encoding encoding = text::Encoding::utf8;
#else
  // ASCII reads the same in every encoding: the locale is looked at only for what is not.
  const bool ascii = std::all_of(words.begin(), words.end(), [](const char* word) {
    return std::all_of(word, word + std::strlen(word),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  });
  const text::Encoding encoding =
      ascii ? text::Encoding::utf8 : encodingForCharset(localeCharset());
#endif
  return wordsInEncoding(words, encoding);
}

void writeStandardError(std::string_view line) { writeStandardErrorText(std::string(line) + "\n"); }

bool standardErrorIsTerminal() {
#if defined(__wasi__)
  return false;
#else
  return isatty(STDERR_FILENO) == 1;
#endif
}

void writeStandardErrorText(std::string_view text) {
  static_cast<void>(writeAll(STDERR_FILENO, text, "cannot write standard error"));
}

}  // namespace zanberg
