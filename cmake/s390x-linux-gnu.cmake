# Cross build for Linux on s390x (Debian's s390x), tested under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(zanberg_triple s390x-linux-gnu)
set(zanberg_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
