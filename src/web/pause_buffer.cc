// Where the program's call stack is kept while it waits for input in the browser. The page
// suspends the program at a read that has nothing to read yet, with binaryen's Asyncify, which
// saves the stack here and restores it from here when input comes.
#include <cstdint>

namespace {

// As Asyncify reads it: the address of the first free byte, the address of the end, the room.
struct PauseBuffer {
  std::uint32_t free;
  std::uint32_t end;
  alignas(16) unsigned char stack[64 * 1024];
};

PauseBuffer buffer;

}  // namespace

// The buffer, empty, for the next pause.
extern "C" __attribute__((export_name("zanberg_pause_buffer"))) PauseBuffer* zanbergPauseBuffer() {
  buffer.free = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(buffer.stack));
  buffer.end = buffer.free + sizeof buffer.stack;
  return &buffer;
}
