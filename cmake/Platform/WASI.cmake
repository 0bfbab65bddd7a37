# The WebAssembly System Interface as a CMake platform: a module is an executable.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(UNIX 1)
