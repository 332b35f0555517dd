# SPDX-License-Identifier: MIT
# Cross build for arm-linux-gnueabihf with Debian's g++-arm-linux-gnueabihf, run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TAVRIN_TRIPLET arm-linux-gnueabihf)
set(TAVRIN_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
