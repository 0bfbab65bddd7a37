# WebAssembly for WASI with Debian's clang-14, wasi-libc and the wasm32 libc++ (make web). The
# tests run the module under node's WASI, the CMake emulator (tools/wasi-run.mjs).
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)

set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# wasm32's libc++ has no exceptions, and nothing needs RTTI (its type names only weigh on the
# page). The console's buffers are on the stack: 1 MiB of it,
# where wasm-ld gives 64 KiB. Small (optimized for size, across the libraries too), for a page
# to carry; the names, which Asyncify's list needs, are dropped after it (CMakeLists.txt).
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG" CACHE STRING "Flags of the Release build")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-flto -Wl,-z,stack-size=1048576")

find_program(NODE_PROGRAM node)
if(NODE_PROGRAM)
  # node's WASI is "experimental" and says so on standard error, which the tests read.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE_PROGRAM} --no-warnings
      ${CMAKE_CURRENT_LIST_DIR}/../tools/wasi-run.mjs)
endif()
