#include "program/program.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <span>
#include <string>

#include "console/standard_streams.h"
#include "dialogue/dialogue.h"
#include "program/language.h"
#include "program/options.h"
#include "table/odds_table.h"

namespace zanberg {

namespace {

constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

// Writes a fault of the command line to standard error, in the locale's language.
void report(const text::Message& fault, std::optional<text::Encoding> encoding) {
  const text::Language language =
      languageOfLocale([](const char* name) { return std::getenv(name); });
  writeStandardError("zanberg: " + fault.in(language, standardErrorEncoding(encoding)));
}

// Writes a failure to read or write, which names the system's own error in English.
void report(std::string_view failure) { writeStandardError("zanberg: " + std::string(failure)); }

int runDialogue(std::optional<text::Encoding> encoding) {
  StandardStreams streams = openStandardStreams(encoding);
  Console console(*streams.input, *streams.output, streams.encoding);
  const int status = runMainLoop(console);
  if (!console.failure().empty()) {
    report(console.failure());
    return kFailed;
  }
  return status;
}

// Writes the odds tables that the command line asked for to standard output.
int writeTables(const TableRequest& request, std::optional<text::Encoding> encoding) {
  const StandardStreams streams = openStandardStreams(encoding);
  std::string failure;
  const bool written = writeOddsTables(request, streams.encoding, [&](std::string_view piece) {
    const IoResult result = streams.output->write(piece);
    failure = result.error;
    return !result.failed();
  });
  if (written) return 0;
  report(failure);
  return kFailed;
}

// Writes the usage, the version (ASCII) or the description (UTF-8) to standard output.
int writeInformation(std::string_view information,
                     text::Encoding encoding = text::Encoding::cp932) {
  const StandardStreams streams = openStandardStreams(encoding);
  const IoResult result = streams.output->write(information);
  if (result.failed()) {
    report(result.error);
    return kFailed;
  }
  return 0;
}

// What the command line asks for.
int run(std::span<const char* const> arguments) {
  const Options options = parseOptions(arguments.empty() ? arguments : arguments.subspan(1));
  switch (options.action) {
    case Options::Action::refuse:
      report(options.error, options.encoding);
      return kBadCommandLine;
    case Options::Action::help:
      return writeInformation(usage());
    case Options::Action::describe:
      return writeInformation(describeTables(), text::Encoding::utf8);
    case Options::Action::version:
      return writeInformation(versionLine());
    case Options::Action::table:
      return writeTables(options.table, options.encoding);
    case Options::Action::dialogue:
      break;
  }
  return runDialogue(options.encoding);
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
  const std::span<const char* const> arguments(argv, static_cast<std::size_t>(argc));
#if defined(__cpp_exceptions)
  try {
    return run(arguments);
  } catch (const std::exception& error) {
    // Nothing in the dialogue throws; running out of memory at the start could.
    report(error.what());
    return kFailed;
  }
#else
  // A build without exceptions (WebAssembly's C++ library has none) ends at once where
  // memory runs out.
  return run(arguments);
#endif
}

}  // namespace zanberg
