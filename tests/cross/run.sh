#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross build for one target (a GNU triplet with a toolchain file in
# cmake/toolchains/): the library, GoogleTest from its sources, the suite and
# the digest, all run under the toolchain's emulator through ctest; then the
# digest's lines.
#   tests/cross/run.sh TRIPLET [BUILD_DIR]
# With TAVRIN_TARGET_ROOT set, the target's packages unpacked there are found
# too (cmake/toolchains/cross-common.cmake); QEMU_CPU picks qemu's CPU.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
triplet=$1
mkdir -p "${2:-$src/build/cross-$triplet}"
build=$(cd "${2:-$src/build/cross-$triplet}" && pwd)
gtest=${GTEST_SOURCE_DIR:-/usr/src/googletest}
# wine makes its prefix on first use: once here, in the build directory,
# before test discovery and ctest start programs in parallel.
if [[ $triplet == *mingw* ]]; then
  export WINEPREFIX=$build/wineprefix WINEDEBUG=-all
  /usr/lib/wine/wine64 wineboot --init >"$build/wineboot.log" 2>&1 || {
    cat "$build/wineboot.log"
    exit 1
  }
fi
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchains/$triplet.cmake" \
  -DTAVRIN_SUBR_GTEST_SOURCE_DIR="$gtest" -DTAVRIN_SUBR_WERROR=ON \
  ${TAVRIN_TARGET_ROOT:+-DTAVRIN_TARGET_ROOT="$TAVRIN_TARGET_ROOT"} >/dev/null
cmake --build "$build" -j "${JOBS:-2}"
ctest --test-dir "$build" -j "${JOBS:-2}" --output-on-failure -E '^repro_digest$'
if ! ctest --test-dir "$build" -V -R '^repro_digest$' >"$build/digest.log" 2>&1; then
  cat "$build/digest.log"
  exit 1
fi
sed -n 's/^[0-9]\+: //p' "$build/digest.log" | grep -Ev '^(Test command|Working Directory|Test timeout)'
