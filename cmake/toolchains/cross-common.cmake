# SPDX-License-Identifier: MIT
# Shared part of the cross toolchains, included by the files named after each
# GNU triplet: Debian's cross compiler ${TAVRIN_TRIPLET}-gcc (with
# TAVRIN_COMPILER_SUFFIX), its sysroot /usr/${TAVRIN_TRIPLET}, and, for Linux
# targets, qemu-user (TAVRIN_QEMU) running the target's programs with that
# sysroot, so that test discovery and ctest run them.
if(NOT CMAKE_SYSTEM_NAME)
  set(CMAKE_SYSTEM_NAME Linux)
endif()
set(CMAKE_C_COMPILER ${TAVRIN_TRIPLET}-gcc${TAVRIN_COMPILER_SUFFIX})
set(CMAKE_CXX_COMPILER ${TAVRIN_TRIPLET}-g++${TAVRIN_COMPILER_SUFFIX})
# The target's libraries: the cross sysroot, and Debian's multiarch packages
# of the target (libsleef-dev:arm64, say) under /usr/lib/${TAVRIN_MULTIARCH}
# (the triplet, but for i686: i386-linux-gnu), which pkg-config is pointed at
# instead of the host's .pc files.
if(NOT TAVRIN_MULTIARCH)
  set(TAVRIN_MULTIARCH ${TAVRIN_TRIPLET})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TAVRIN_TRIPLET})
if(EXISTS /usr/lib/${TAVRIN_MULTIARCH}/pkgconfig)
  list(APPEND CMAKE_FIND_ROOT_PATH /)
  set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${TAVRIN_MULTIARCH}/pkgconfig:/usr/share/pkgconfig)
endif()
# The target's packages unpacked beside the package manager, in
# TAVRIN_TARGET_ROOT (a directory holding their usr/ tree): where the
# target's C library is of another build than the host's, dpkg cannot install
# them side by side (libhwy-dev:s390x, say).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVRIN_TARGET_ROOT)
if(TAVRIN_TARGET_ROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TAVRIN_TARGET_ROOT})
endif()
# Programs from the host; libraries, headers and packages from the target only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The library path keeps the target's programs on the sysroot's C library:
# without it the loader also searches the host's multiarch directories
# (/lib/aarch64-linux-gnu once a libfoo:arm64 is installed), and a C library of
# another release there hangs in pthread_create.
if(TAVRIN_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVRIN_QEMU} -L /usr/${TAVRIN_TRIPLET}
      -E LD_LIBRARY_PATH=/usr/${TAVRIN_TRIPLET}/lib)
endif()
