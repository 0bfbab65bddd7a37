#include "program/program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <span>
#include <string>

#include "console/standard_streams.h"
#include "dialogue/dialogue.h"
#include "odds/limits.h"
#include "program/description.h"
#include "program/language.h"
#include "program/options.h"
#include "program/progress.h"
#include "table/combinations.h"
#include "table/odds_table.h"
#include "text/encodings.h"

namespace zanberg {

namespace {

constexpr int kFailed = 1;
// A count that would take more work than a count may: nothing on the command line is wrong.
constexpr int kTooCostly = 3;

text::Language localeLanguage() {
  return languageOfLocale([](const char* name) { return std::getenv(name); });
}

// Writes a fault of the command line to standard error, in the locale's language.
void report(const text::Message& fault, std::optional<text::Encoding> encoding) {
  writeStandardError("zanberg: " + fault.in(localeLanguage(), standardErrorEncoding(encoding)));
}

// Where a fault of a file lies, in the words of a person: "3行目7文字目", "line 3, column 7";
// empty for the whole file.
std::string placeInFile(const CommandLineFault& fault, text::Language language) {
  if (fault.fileLine == 0) return {};
  const std::string line = std::to_string(fault.fileLine);
  const std::string column = fault.column ? std::to_string(*fault.column) : "";
  if (language == text::Language::japanese) {
    return line + "行目" + (column.empty() ? "" : column + "文字目");
  }
  return "line " + line + (column.empty() ? "" : ", column " + column);
}

// Writes a fault of the command line as one line of JSON, in UTF-8, for a form to place it.
void reportAsJson(const CommandLineFault& fault) {
  const text::Language language = localeLanguage();
  // The value as given; bytes that are no UTF-8 escaped as quote() writes them.
  const auto optional = [](const std::optional<std::string>& value) {
    if (!value) return std::string("null");
    if (!text::firstBadUtf8(*value)) return text::jsonString(*value);
    const std::string quoted = text::quote(*value);
    return text::jsonString(std::string_view(quoted).substr(1, quoted.size() - 2));
  };
  const std::string line = "zanberg: " + fault.line.in(language, text::Encoding::utf8);
  writeStandardError(
      "{\"error\": {\"option\": " + (fault.option ? text::jsonString(*fault.option) : "null") +
      ", \"index\": " + (fault.option ? std::to_string(fault.index) : "null") +
      ", \"value\": " + optional(fault.value) +
      ", \"column\": " + (fault.column ? std::to_string(*fault.column) : "null") +
      (fault.file ? ", \"file\": " + optional(fault.file) + ", \"line\": " +
                        (fault.fileLine > 0 ? std::to_string(fault.fileLine) : "null") +
                        ", \"place\": " + text::jsonString(placeInFile(fault, language))
                  : "") +
      ", \"message\": " + text::jsonString(line) + ", \"problem\": " +
      text::jsonString(fault.problem.in(language, text::Encoding::utf8)) + "}}");
}

// The fault of an argument that is not valid in the encoding it was read in: it names the
// option whose value it is (or the argument), and the byte.
CommandLineFault badArgument(const CommandLineWords& read) {
  const std::size_t index = read.bad->word;
  const std::string& word = read.words[index];
  std::optional<std::string> option;
  std::string value = word;
  if (word.starts_with("--") && word.find('=') != std::string::npos &&
      read.bad->byte > word.find('=')) {
    option = word.substr(0, word.find('='));
    value = word.substr(word.find('=') + 1);
  } else if (index > 0 && takesValue(read.words[index - 1])) {
    option = read.words[index - 1];
  }
  const std::size_t byte = read.bad->byte - (word.size() - value.size()) + 1;
  const std::string code = "0x" + text::hexadecimal(static_cast<unsigned char>(value[byte - 1]), 2);
  const std::string encoding = read.read == text::Encoding::cp932 ? "CP932" : "UTF-8";
  const std::string what = option ? "the value of " + *option : "an argument";
  const std::string japaneseWhat = option ? *option + " の値" : "引数";
  CommandLineFault fault;
  fault.line = {what + " " + text::quote(value) + " is no " + encoding + " at byte " +
                    std::to_string(byte) + " (" + code + "): the arguments are read as " +
                    encoding + ", the character set of the locale",
                japaneseWhat + " " + text::quoteJa(value) + "の" + std::to_string(byte) +
                    "バイト目（" + code + "）は " + encoding +
                    " の文字ではありません。引数はロケールの文字コード " + encoding +
                    " で読みます"};
  fault.problem = {
      "byte " + std::to_string(byte) + " (" + code + ") is no " + encoding,
      std::to_string(byte) + "バイト目（" + code + "）は " + encoding + " の文字ではありません"};
  fault.option = option;
  // Which of the option's values it is: the values before it, after "=" or as the next word.
  fault.index = 1;
  for (std::size_t i = 0; option && i < index; ++i) {
    const std::string& earlier = read.words[i];
    if (earlier.starts_with(*option + "=") || (earlier == *option && i + 1 < index)) ++fault.index;
  }
  fault.value = value;
  return fault;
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

// The fault of a count that would take more work than a count may: it names the condition (of
// --when, --given or --tally), the deck and the hand, and what costs less.
CommandLineFault tooCostly(const TableRequest& request, const TablesWritten& written) {
  const std::string option(written.option);
  const std::string drawn = request.conditions.empty() ? "" : request.conditions[0].text;
  const std::string& condition = option == "--given"   ? request.given->text
                                 : option == "--tally" ? request.tallies[written.condition].text
                                 : option == "--sample"
                                     ? drawn
                                     : request.conditions[written.condition].text;
  const std::string quoted = text::quote(condition);
  const std::string quotedJa = text::quoteJa(condition);
  std::string deck;
  for (const int count : written.deck.counts) {
    if (!deck.empty()) deck += ',';
    deck += text::decimal(count);
  }
  const std::string hand = written.deal.text();
  const std::string most = std::to_string(request.maxWork);
  CommandLineFault fault;
  const text::Message easier = {"fewer names, comparisons or cards in the hand cost less",
                                "名前、比較、手札の枚数を減らすと軽くなります"};
  fault.problem = {"too costly to count for a hand of " + hand + " (a count takes at most " + most +
                       " steps; " + easier.english + ")",
                   "手札" + hand + "枚では計算が多すぎます（1回の計算は" + most + "ステップまで。" +
                       easier.japanese + "）"};
  fault.line = {"in " + option + " " + quoted + ": too costly to count for a hand of " + hand +
                    " out of the deck " + deck + " (a count takes at most " + most + " steps; " +
                    easier.english + ")",
                option + " " + quotedJa + "：手札" + hand + "枚（デッキ " + deck +
                    "）では計算が多すぎます（1回の計算は" + most + "ステップまで。" +
                    easier.japanese + "）"};
  fault.option = option;
  fault.index = written.condition + 1;
  fault.value = condition;
  return fault;
}

// Writes a fault of the command line as the command line asks: a line of JSON, or of text.
void reportFault(const CommandLineFault& fault, const Options& options) {
  if (options.jsonFaults) {
    reportAsJson(fault);
  } else {
    report(fault.line, options.encoding);
  }
}

// The tables of a request: each combination that is a deck, at each hand size.
std::size_t tablesOf(const TableRequest& request) {
  std::size_t decks = 0;
  for (const DeckRanges& deck : request.decks) {
    forEachCombination(deck, request.groups, [&decks](const Combination& combination) {
      if (leftOut(combination) == LeftOut::none) ++decks;
      return true;
    });
  }
  return decks * request.hands.size();
}

// Writes the odds tables that the command line asked for to standard output.
int writeTables(const Options& options) {
  const TableRequest& request = options.table;
  const StandardStreams streams = openStandardStreams(options.encoding);
  std::string failure;
  // A long run shows its progress on a terminal, never in a pipe or a file.
  std::optional<Progress> progress;
  if (standardErrorIsTerminal()) {
    const auto start = std::chrono::steady_clock::now();
    progress.emplace(
        tablesOf(request),
        [start] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        },
        writeStandardErrorText);
  }
  const TablesWritten written = writeOddsTables(
      request, streams.encoding,
      [&](std::string_view piece) {
        const IoResult result = streams.output->write(piece);
        failure = result.error;
        return !result.failed();
      },
      [&progress] {
        if (progress) progress->tableDone();
      });
  if (progress) progress->end();
  switch (written.outcome) {
    case TablesWritten::Outcome::written:
      return 0;
    case TablesWritten::Outcome::writeFailed:
      break;
    case TablesWritten::Outcome::tooCostly: {
      reportFault(tooCostly(request, written), options);
      return kTooCostly;
    }
  }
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

// The bytes of a file, or of standard input for "-", or the system's words for why they could
// not be read.
FileBytes readFile(const std::string& path) {
  std::FILE* file = path == "-" ? stdin : openForReading(path);
  if (file == nullptr) return {std::nullopt, std::strerror(errno)};
  // A list longer than kMaxListBytes is refused: one byte more is all that is read of it.
  std::string bytes;
  char block[65536];
  std::size_t got = 0;
  while (bytes.size() <= kMaxListBytes &&
         (got = std::fread(block, 1, std::min(sizeof block, kMaxListBytes + 1 - bytes.size()),
                           file)) > 0) {
    bytes.append(block, got);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  if (file != stdin) std::fclose(file);
  if (failed) return {std::nullopt, std::strerror(error)};
  return {std::move(bytes), {}};
}

// What the command line asks for.
// Every action but the dialogue. Apart from run, and never inlined into it: the page's module
// lets the dialogue wait for input by instrumenting every function that can be on the stack
// then (CMakeLists.txt), which these are not.
[[gnu::noinline]] int runAction(const Options& options) {
  switch (options.action) {
    case Options::Action::refuse: {
      int status = 2;
      for (const CommandLineFault& fault : options.faults) {
        reportFault(fault, options);
        if (fault.status != 2) status = fault.status;
      }
      return status;
    }
    case Options::Action::help:
      return writeInformation(usage());
    case Options::Action::synopsis:
      return writeInformation(synopsis());
    case Options::Action::check:
      return 0;
    case Options::Action::describe:
      return writeInformation(describeTables(options.table), text::Encoding::utf8);
    case Options::Action::version:
      return writeInformation(versionLine());
    case Options::Action::table:
      return writeTables(options);
    case Options::Action::dialogue:
      break;  // run's own
  }
  return 0;
}

int run(int argc, const char* const* argv) {
  const CommandLineWords read = readCommandLine(argc, argv);
  Options options = parseOptions(std::span<const std::string>(read.words), readFile);
  if (read.bad) {
    // The words are not what the user typed: their other faults would mislead.
    options.action = Options::Action::refuse;
    options.faults = {badArgument(read)};
  }
  if (options.action == Options::Action::dialogue) return runDialogue(options.encoding);
  return runAction(options);
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
#if defined(__cpp_exceptions)
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    // Nothing in the dialogue throws; running out of memory at the start could.
    report(error.what());
    return kFailed;
  }
#else
  // A build without exceptions (WebAssembly's C++ library has none) ends at once where
  // memory runs out.
  return run(argc, argv);
#endif
}

}  // namespace zanberg
