# SPDX-License-Identifier: MIT
# Cross build for aarch64-linux-gnu with Debian's g++-aarch64-linux-gnu,
# run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TAVRIN_TRIPLET aarch64-linux-gnu)
set(TAVRIN_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
