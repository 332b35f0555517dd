# SPDX-License-Identifier: MIT
# Cross build for i686-linux-gnu with Debian's g++-i686-linux-gnu. Double
# arithmetic in SSE2 registers: on the x87 stack each operation would round to
# 64 bits first (FLT_EVAL_METHOD 2), which the library refuses.
# The x86-64 kernel runs the programs itself, through the target's dynamic
# loader and libraries (qemu-i386 7.2 hangs in pthread_create).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TAVRIN_TRIPLET i686-linux-gnu)
set(TAVRIN_MULTIARCH i386-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/${TAVRIN_TRIPLET}/lib/ld-linux.so.2
    --library-path /usr/${TAVRIN_TRIPLET}/lib)
