# Cross build for Linux on aarch64 (Debian's arm64), tested under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(zanberg_triple aarch64-linux-gnu)
set(zanberg_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
