#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the library static and shared into temporary prefixes and builds,
# outside the build tree, a C consumer with pkg-config and a C++ consumer with
# find_package against each, plus the C++ consumer embedding the sources with
# add_subdirectory. Each program checks known bits. Also checks the shared
# library's export list and soname.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
here=$src/tests/consumer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc=${CC:-cc}

# The dynamic symbols a shared library defines, without version nodes.
exported_symbols() {
  nm -D --defined-only "$1" | awk '$2 != "A" {sub(/@.*/, "", $3); print $3}' | sort | tr '\n' ' '
}

for kind in static shared; do
  shared=OFF
  [ "$kind" = shared ] && shared=ON
  prefix=$work/prefix-$kind
  echo "== $kind: build and install into $prefix"
  cmake -S "$src" -B "$work/build-$kind" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=$shared -DTAVRIN_SUBR_TESTS=OFF -DTAVRIN_SUBR_EXAMPLES=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$work/build-$kind" >/dev/null
  cmake --install "$work/build-$kind" >/dev/null
  libdir=$(dirname "$(find "$prefix" -name tavrin_subr.pc)")/..

  echo "== $kind: C consumer with pkg-config"
  export PKG_CONFIG_PATH=$libdir/pkgconfig
  pcflags=()
  [ "$kind" = static ] && pcflags=(--static)
  # shellcheck disable=SC2046
  "$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/c/consumer.c" -o "$work/c-$kind" \
    $(pkg-config "${pcflags[@]}" --cflags --libs tavrin_subr)
  if [ "$kind" = shared ]; then
    LD_LIBRARY_PATH=$libdir "$work/c-$kind"
    ldd "$work/c-$kind" | grep -q libtavrin_subr.so.1
  else
    "$work/c-$kind"
    if ldd "$work/c-$kind" | grep -q libtavrin_subr; then
      echo "the static consumer links the shared library" >&2
      exit 1
    fi
  fi

  echo "== $kind: C++ consumer with find_package"
  cmake -S "$here/cxx" -B "$work/cxx-$kind" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/cxx-$kind" >/dev/null
  "$work/cxx-$kind/consumer"
done

echo "== shared: export list and soname"
so=$(find "$work/prefix-shared" -name 'libtavrin_subr.so.1.*' -type f)
exports=$(exported_symbols "$so")
expected="_cchsh _cchsh_n _cosh _ctans _ctans_n _exp _redupi _redupi_n _sinh "
if [ "$exports" != "$expected" ]; then
  echo "exports: '$exports', expected '$expected'" >&2
  exit 1
fi
readelf -d "$so" | grep -q 'SONAME.*libtavrin_subr.so.1\]'
if readelf -d "$so" | grep -q 'NEEDED.*libstdc++'; then
  echo "the shared library depends on the C++ runtime" >&2
  exit 1
fi
echo "exports: $exports"

echo "== shared without the math-library layer: exports the three routines only"
cmake -S "$src" -B "$work/build-nolayer" -G Ninja -DBUILD_SHARED_LIBS=ON -DTAVRIN_SUBR_MATHLIB=OFF \
  -DTAVRIN_SUBR_TESTS=OFF -DTAVRIN_SUBR_EXAMPLES=OFF >/dev/null
cmake --build "$work/build-nolayer" >/dev/null
exports=$(exported_symbols "$(echo "$work"/build-nolayer/complex/libtavrin_subr.so.1.*)")
[ "$exports" = "_cchsh _cchsh_n _ctans _ctans_n _redupi _redupi_n " ] || { echo "exports: '$exports'" >&2; exit 1; }
echo "exports: $exports"

echo "== C++ consumer embedding the sources with add_subdirectory"
cmake -S "$here/cxx" -B "$work/cxx-embedded" -G Ninja -DTAVRIN_SUBR_SOURCE_DIR="$src" >/dev/null
cmake --build "$work/cxx-embedded" >/dev/null
"$work/cxx-embedded/consumer"
echo "consumers: all ok"
