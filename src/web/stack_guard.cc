// What the compiler's runtime library for WebAssembly asks of a C library and wasi-libc does
// not give: Debian builds those builtins (the 128-bit division that the counts of deals in
// stages take among them) with the stack protector, which reads a guard value and calls a
// handler when the guard was overwritten.
#include <cstdint>
#include <cstdlib>

extern "C" {
// NOLINTNEXTLINE(bugprone-reserved-identifier): the names that the builtins call.
std::uintptr_t __stack_chk_guard = 0x7a616e62;
// NOLINTNEXTLINE(bugprone-reserved-identifier)
[[noreturn]] void __stack_chk_fail() { std::abort(); }
}
