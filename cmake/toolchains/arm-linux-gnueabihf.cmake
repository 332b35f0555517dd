# SPDX-License-Identifier: MIT
# Cross build for arm-linux-gnueabihf with Debian's g++-arm-linux-gnueabihf,
# run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TAVRIN_TRIPLET arm-linux-gnueabihf)
set(TAVRIN_QEMU qemu-arm)
# GCC notes that the ABI of passing some iterators changed in GCC 7.1: not
# a concern for a program built with one compiler.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
