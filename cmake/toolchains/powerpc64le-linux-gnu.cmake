# SPDX-License-Identifier: MIT
# Cross build for powerpc64le-linux-gnu with Debian's g++-powerpc64le-linux-gnu,
# run under qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(TAVRIN_TRIPLET powerpc64le-linux-gnu)
set(TAVRIN_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
