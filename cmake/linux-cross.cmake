# Cross build for Linux on another processor with Debian's cross compilers (g++-TRIPLE) and
# the target's C library in /usr/TRIPLE; the tests run through qemu-user, or on the build
# machine itself where it runs the target's programs (zanberg_runs_natively). Included by the
# file of each processor, which sets CMAKE_SYSTEM_PROCESSOR, zanberg_triple and zanberg_qemu.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${zanberg_triple}-gcc)
set(CMAKE_CXX_COMPILER ${zanberg_triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${zanberg_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linked statically, so that qemu-user needs nothing of the target's beside the program
# (and because Debian 12's qemu-i386 hangs in the fork of a dynamically linked program).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

if(NOT zanberg_runs_natively)
  find_program(QEMU_PROGRAM ${zanberg_qemu})
  if(QEMU_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_PROGRAM})
  endif()
endif()
