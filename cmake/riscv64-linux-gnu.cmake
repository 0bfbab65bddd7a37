# Cross build for Linux on riscv64 (Debian's riscv64), tested under qemu-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(zanberg_triple riscv64-linux-gnu)
set(zanberg_qemu qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
