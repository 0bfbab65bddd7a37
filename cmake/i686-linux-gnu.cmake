# Cross build for Linux on i686 (Debian's i386), tested under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(zanberg_triple i686-linux-gnu)
set(zanberg_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
