# SPDX-License-Identifier: MIT
# Cross build for s390x-linux-gnu (big-endian) with Debian's g++-s390x-linux-gnu,
# run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TAVRIN_TRIPLET s390x-linux-gnu)
set(TAVRIN_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
