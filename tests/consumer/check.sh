#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the library with the README's install commands, static and shared,
# into temporary prefixes, as on a machine without GoogleTest or Google
# Benchmark (their lookups are switched off), and builds programs against each
# outside the build tree: C with the plain pkg-config line and with --static,
# C with Meson's dependency(), and a C-only and a C++ CMake project with
# find_package. Each program checks known bits. Then checks the shared
# library's export list and soname, embedding with add_subdirectory under a C
# and a C++ parent (the parent's build type and install are left alone), and
# the sources compiled directly, without the project's build, and the static
# libraries built without PIE linked into a shared object.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
here=$src/tests/consumer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc=${CC:-cc}
cxx=${CXX:-c++}
no_test_tools=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

fail() {
  echo "error: $*" >&2
  exit 1
}

# The dynamic symbols a shared library defines, without version nodes.
exported_symbols() {
  nm -D --defined-only "$1" | awk '$2 != "A" {sub(/@.*/, "", $3); print $3}' | sort | tr '\n' ' '
}

# cmake_consumer NAME LANGUAGE [cmake arguments...]: configures and builds the
# CMake consumer project in $work/NAME, then runs it.
cmake_consumer() {
  local name=$1 language=$2
  shift 2
  cmake -S "$here/cmake" -B "$work/$name" -G Ninja -DCONSUMER_LANGUAGE="$language" "$@" >/dev/null
  cmake --build "$work/$name" >/dev/null
  "$work/$name/consumer" >/dev/null
  "$work/$name/complex_consumer" >/dev/null
}

for kind in static shared; do
  shared=OFF
  [ "$kind" = shared ] && shared=ON
  prefix=$work/prefix-$kind
  echo "== $kind: build and install into $prefix"
  cmake -S "$src" -B "$work/build-$kind" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=$shared -DCMAKE_INSTALL_PREFIX="$prefix" "${no_test_tools[@]}" --no-warn-unused-cli >/dev/null
  cmake --build "$work/build-$kind" >/dev/null
  cmake --install "$work/build-$kind" >/dev/null
  libdir=$(dirname "$(find "$prefix" -name tavrin_subr.pc)")/..
  export PKG_CONFIG_PATH=$libdir/pkgconfig
  run=()
  [ "$kind" = shared ] && run=(env LD_LIBRARY_PATH="$libdir")

  echo "== $kind: the header's version macros match the package's version"
  # shellcheck disable=SC2046
  version=$(printf '#include <tavrin_subr.h>\nTAVRIN_SUBR_VERSION_MAJOR.TAVRIN_SUBR_VERSION_MINOR.TAVRIN_SUBR_VERSION_PATCH\n' |
    "$cc" -E -P $(pkg-config --cflags tavrin_subr) - | tail -1 | tr -d ' ')
  [ "$version" = "$(pkg-config --modversion tavrin_subr)" ] || fail "header version '$version'"

  echo "== $kind: C consumer with the plain pkg-config line, and with --static"
  for pcflags in "" --static; do
    # shellcheck disable=SC2046,SC2086
    "$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/c/consumer.c" -o "$work/c-$kind" \
      $(pkg-config $pcflags --cflags --libs tavrin_subr)
    "${run[@]}" "$work/c-$kind" >/dev/null
  done
  if [ "$kind" = shared ]; then
    ldd "$work/c-$kind" | grep -q libtavrin_subr.so.1 || fail "the shared consumer does not load libtavrin_subr.so.1"
  elif ldd "$work/c-$kind" | grep -q libtavrin_subr; then
    fail "the static consumer links the shared library"
  fi

  echo "== $kind: the complex functions with pkg-config's tavrin_complex, plain and --static"
  for pcflags in "" --static; do
    # shellcheck disable=SC2046,SC2086
    "$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/c/complex_consumer.c" \
      -o "$work/complex-$kind" $(pkg-config $pcflags --cflags --libs tavrin_complex)
    "${run[@]}" "$work/complex-$kind" >/dev/null
  done

  echo "== $kind: C consumer with Meson's dependency('tavrin_subr')"
  meson setup "$work/meson-$kind" "$here/meson" >/dev/null
  meson compile -C "$work/meson-$kind" >/dev/null
  "${run[@]}" "$work/meson-$kind/consumer" >/dev/null

  echo "== $kind: C-only and C++ CMake consumers with find_package"
  cmake_consumer "cmake-c-$kind" C -DCMAKE_PREFIX_PATH="$prefix"
  cmake_consumer "cmake-cxx-$kind" CXX -DCMAKE_PREFIX_PATH="$prefix"
  unset PKG_CONFIG_PATH
done

echo "== shared: export list and soname"
so=$(find "$work/prefix-shared" -name 'libtavrin_subr.so.1.*' -type f)
exports=$(exported_symbols "$so")
expected="_atan _atan2 _cchsh _cchsh_n _cos _cosh _ctans _ctans_n _exp _hypot _log _log1p _redupi _redupi_n _sin _sincos _sinh tavrin_subr_batch_target "
[ "$exports" = "$expected" ] || fail "exports: '$exports', expected '$expected'"
readelf -d "$so" | grep -q 'SONAME.*libtavrin_subr.so.1\]' || fail "soname"
if readelf -d "$so" | grep -q 'NEEDED.*libstdc++'; then
  fail "the shared library depends on the C++ runtime"
fi
echo "exports: $exports"
so=$(find "$work/prefix-shared" -name 'libtavrin_complex.so.1.*' -type f)
exports=$(exported_symbols "$so")
expected="tavrin_cabs tavrin_cabs_n tavrin_carg tavrin_carg_n tavrin_catan tavrin_catan_n tavrin_catanh \
tavrin_catanh_n tavrin_ccos tavrin_ccos_n tavrin_ccosh \
tavrin_ccosh_n tavrin_cexp tavrin_cexp_n tavrin_cis tavrin_cis_n tavrin_clog tavrin_clog_n tavrin_cpow tavrin_cpow_n tavrin_csin tavrin_csin_n tavrin_csinh \
tavrin_csinh_n tavrin_csqrt tavrin_csqrt_n tavrin_ctan tavrin_ctan_n tavrin_ctanh tavrin_ctanh_n "
[ "$exports" = "$expected" ] || fail "tavrin_complex exports: '$exports', expected '$expected'"
readelf -d "$so" | grep -q 'NEEDED.*libtavrin_subr.so.1' || fail "libtavrin_complex does not load libtavrin_subr"
echo "exports: $exports"

echo "== shared without the math-library layer: exports the routines and the target query only"
cmake -S "$src" -B "$work/build-nolayer" -G Ninja -DBUILD_SHARED_LIBS=ON -DTAVRIN_SUBR_MATHLIB=OFF \
  -DTAVRIN_SUBR_TESTS=OFF -DTAVRIN_SUBR_EXAMPLES=OFF >/dev/null
cmake --build "$work/build-nolayer" >/dev/null
exports=$(exported_symbols "$(echo "$work"/build-nolayer/complex/libtavrin_subr.so.1.*)")
[ "$exports" = "_cchsh _cchsh_n _ctans _ctans_n _redupi _redupi_n tavrin_subr_batch_target " ] || fail "exports: '$exports'"
echo "exports: $exports"

for language in C CXX; do
  echo "== $language parent embedding the sources with add_subdirectory"
  cmake_consumer "embed-$language" $language -DTAVRIN_SUBR_SOURCE_DIR="$src" \
    -DCMAKE_INSTALL_PREFIX="$work/embed-$language-prefix"
  # The parent chose no build type, and the library must not choose one for it.
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$work/embed-$language/CMakeCache.txt")
  [ -z "$build_type" ] || fail "the embedded library set the parent's CMAKE_BUILD_TYPE to '$build_type'"
  # Nor install its files with the parent's.
  cmake --install "$work/embed-$language" >/dev/null
  installed=$(cd "$work/embed-$language-prefix" && find . -type f | sort | tr '\n' ' ')
  [ "$installed" = "./bin/consumer " ] || fail "the parent's install holds: $installed"
done

echo "== embedded with -DTAVRIN_SUBR_INSTALL=ON: installs with the parent"
cmake_consumer embed-install C -DTAVRIN_SUBR_SOURCE_DIR="$src" -DTAVRIN_SUBR_INSTALL=ON \
  -DCMAKE_INSTALL_PREFIX="$work/embed-install-prefix"
cmake --install "$work/embed-install" >/dev/null
for f in include/tavrin_subr.h include/tavrin_subr_version.h lib/libtavrin_subr.a \
  include/tavrin_complex.h lib/libtavrin_complex.a lib/pkgconfig/tavrin_complex.pc \
  lib/pkgconfig/tavrin_subr.pc share/man/man3/_ctans.3.gz; do
  [ -f "$work/embed-install-prefix/$f" ] || fail "the embedded install lacks $f"
done

echo "== the sources compiled directly, without the project's build"
mkdir "$work/vendored"
for unit in complex/tavrin_subr complex/batch mathlib/own mathlib/own_arrays_exp mathlib/own_arrays_trig \
  mathlib/own_arrays_atan_log mathlib/reduce_large \
  mathlib/layer_tables functions/tavrin_complex functions/batch functions/cabs_arrays \
  functions/csqrt functions/clog functions/catanh \
  functions/cpow; do
  "$cxx" -std=c++17 -O2 -ffp-contract=off -fno-exceptions -fno-rtti -Wall -Wextra -Werror \
    -I"$src/arithmetic" -I"$src/complex" -I"$src/mathlib" -I"$src/functions" -c "$src/$unit.cpp" -o "$work/vendored/$(echo "$unit" | tr / _).o"
done
for program in consumer complex_consumer; do
  "$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror -I"$src/complex" -I"$src/functions" \
    "$here/c/$program.c" "$work/vendored"/*.o -lm -o "$work/vendored/$program"
  "$work/vendored/$program" >/dev/null
done

echo "== static with SLEEF's layer: the package names it and brings SLEEF along"
prefix=$work/prefix-sleef
cmake -S "$src" -B "$work/build-sleef" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIN_SUBR_MATHLIB=sleef \
  -DTAVRIN_SUBR_TESTS=OFF -DTAVRIN_SUBR_EXAMPLES=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$work/build-sleef" >/dev/null
cmake --install "$work/build-sleef" >/dev/null
export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name tavrin_subr.pc)")
[ "$(pkg-config --variable=mathlib tavrin_subr)" = sleef ]
pkg-config --static --libs tavrin_subr | grep -q -- -lsleef
# shellcheck disable=SC2046
"$cc" -std=c99 "$here/c/consumer.c" -o "$work/c-sleef" $(pkg-config --static --cflags --libs tavrin_subr)
"$work/c-sleef" >/dev/null
grep -q 'tavrin_subr_MATHLIB "sleef"' "$(find "$prefix" -name tavrin_subrConfig.cmake)"
cmake_consumer cxx-sleef CXX -DCMAKE_PREFIX_PATH="$prefix"
echo "pkg-config: $(pkg-config --static --libs-only-l tavrin_subr)"

echo "== static from a compiler without PIE by default: position-independent, links into a shared object"
# (Debian's GCC defaults to PIE, whose objects happen to link; -fno-pie is
# the compilers that do not.) Every object of both archives is pulled in.
cmake -S "$src" -B "$work/build-no-pie" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIN_SUBR_TESTS=OFF \
  -DTAVRIN_SUBR_EXAMPLES=OFF -DCMAKE_C_FLAGS=-fno-pie -DCMAKE_CXX_FLAGS=-fno-pie -Wno-dev >/dev/null
cmake --build "$work/build-no-pie" --target tavrin_complex >/dev/null
"$cc" -shared -o "$work/libembedding.so" -Wl,--whole-archive \
  "$work/build-no-pie/functions/libtavrin_complex.a" "$work/build-no-pie/complex/libtavrin_subr.a" \
  -Wl,--no-whole-archive -lhwy -lm

echo "consumers: all ok"
