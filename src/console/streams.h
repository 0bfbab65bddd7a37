// The byte streams under the console: the process's standard input and output in the program,
// bytes in memory in the tests.
#ifndef ZANBERG_CONSOLE_STREAMS_H_
#define ZANBERG_CONSOLE_STREAMS_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zanberg {

// What a read or a write did: how many bytes it moved, or why it failed.
struct IoResult {
  std::size_t bytes = 0;
  std::string error;  // empty on success, else what failed and why, such as
                      // "cannot read standard input: Is a directory"

  bool failed() const { return !error.empty(); }
};

class ByteInput {
 public:
  virtual ~ByteInput() = default;

  // Reads at most buffer.size() bytes, waiting until at least one is there. Returns how many
  // were read, 0 at the end of the input, or the error that ended it.
  virtual IoResult read(std::span<char> buffer) = 0;
};

class ByteOutput {
 public:
  virtual ~ByteOutput() = default;

  // Writes all of bytes, or returns the error that stopped it. The console writes whole
  // texts only, never a part of one, so that an output that converts the texts (the Windows
  // console's) never sees a character cut in two.
  virtual IoResult write(std::string_view bytes) = 0;

  // True when the output is a terminal on which the user's input ends without a line end
  // (Ctrl-D), so that the last line must be ended for the shell's prompt.
  virtual bool endsLineAtEndOfInput() const { return false; }
};

}  // namespace zanberg

#endif  // ZANBERG_CONSOLE_STREAMS_H_
