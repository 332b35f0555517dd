# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with Debian's MinGW-w64 g++, the posix
# threads variant (GoogleTest needs std::thread and friends), run under wine.
# Linked statically, so that wine needs no MinGW runtime DLL.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAVRIN_TRIPLET x86_64-w64-mingw32)
set(TAVRIN_COMPILER_SUFFIX -posix)
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all /usr/lib/wine/wine64)
