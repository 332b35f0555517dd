# SPDX-License-Identifier: MIT
# Cross build for riscv64-linux-gnu with Debian's g++-riscv64-linux-gnu,
# run under qemu-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TAVRIN_TRIPLET riscv64-linux-gnu)
set(TAVRIN_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
