# Cross build for Linux on i686 (Debian's i386). An x86-64 build machine runs its programs
# itself, on the real processor; any other runs them under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(zanberg_triple i686-linux-gnu)
set(zanberg_qemu qemu-i386)
if(CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL x86_64)
  set(zanberg_runs_natively ON)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
