// Fuzzes the whole dialogue in-process: any bytes as the user's input. The run fails when the
// dialogue does not end (libFuzzer's time-out), crashes, trips a sanitizer, writes more than
// a bound in proportion to its input, or writes anything but the program's own texts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "memory_streams.h"
#include "program_output.h"
#include "text/texts.h"

namespace {

// The most output one byte of input can bring: the shortest whole calculation, "2 40 0 0 0 1 "
// in 13 bytes, writes about 2,300 bytes with its detailed report.
constexpr std::size_t kOutputPerInputByte = 512;
constexpr std::size_t kOutputForNoInput = 4096;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "dialogue fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input comes in two pieces, so that a read that waits falls somewhere inside it.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  zanberg::testing::StringInput in{{bytes.substr(0, size / 2), bytes.substr(size / 2)}};
  zanberg::testing::StringOutput out;
  int status = -1;
  bool unread = false;
  {
    zanberg::Console console(in, out);
    status = zanberg::runMainLoop(console);
    unread = in.unread() > 0 || !zanberg::ConsoleTestSeam::unreadInput(console).empty();
  }
  const std::string& output = out.bytes();
  if (status != 0) fail("exit status is not 0");
  if (output.size() > kOutputForNoInput + kOutputPerInputByte * size) fail("too much output");
  std::size_t where = 0;
  if (!zanberg::testing::isProgramOutput(output, &where)) {
    std::fprintf(stderr, "unknown output at byte %zu\n", where);
    fail("output that is not the program's");
  }
  if (unread && output.find(zanberg::text::kFarewell.cp932) == std::string::npos) {
    fail("stopped before the input ended without a farewell");
  }
  return 0;
}
