#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A new user's first commands, on a machine with what the README's install
# line brings (CMake, Ninja, a compiler, Highway, pkg-config) and without
# GoogleTest or Google Benchmark: the configure summary says SIMD is on and
# names the package the tests need, the README's example runs, and the test
# preset stops with a message that names the missing package. Then packs with
# CPack the static release build, a shared one and a static one with SLEEF's
# layer; checks the .tar.gz and the static .deb (unpacked with dpkg -x into a
# scratch root) hold the same files, and that the shared build's runtime
# package holds the versioned shared libraries and nothing else, its -dev
# package the rest; checks each build's .debs' Depends against what their
# pkg-config files, CMake package and shared libraries need; builds
# a C program against each unpacked root with the man pages' link line and
# with CMake; renders each manual page with man --warnings (any warning
# fails), and compiles (with the page's own link line) and runs each page's
# example, comparing what it prints with what the page says it prints.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc=${CC:-cc}
# Byte order for the sorted file lists.
export LC_ALL=C

# configure_as_new_user ARGS...: cmake ARGS as on a machine without the test
# and benchmark tools. As root with mount namespaces, their headers,
# CMake packages, pkg-config files and GoogleTest's sources are hidden under
# empty directories for that one command; elsewhere CMake's lookups of them are
# switched off.
hidden=(/usr/include/{gtest,gmock,benchmark} /usr/src/{googletest,gtest}
  /usr/lib/cmake/{GTest,benchmark} /usr/lib/*/cmake/{GTest,benchmark})
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  echo "(the test tools are hidden in a private mount namespace)"
  configure_as_new_user() {
    # shellcheck disable=SC2016
    unshare -m bash -c 'n=$1; shift
      for ((i = 0; i < n; i++)); do
        if [ -d "$1" ]; then mount -t tmpfs none "$1" || exit 1; fi
        shift
      done
      exec cmake "$@"' _ "${#hidden[@]}" "${hidden[@]}" "$@"
  }
else
  echo "(the lookups of the test tools are switched off)"
  configure_as_new_user() {
    cmake "$@" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
      --no-warn-unused-cli
  }
fi

fail() {
  echo "error: $*" >&2
  exit 1
}

# owner FILE: the Debian package that holds FILE (the library directories
# may be reached through /lib or /usr/lib, and dpkg knows one of them).
owner() {
  local path
  for path in "$1" "$(realpath "$1")" "${1#/usr}" "/usr$1"; do
    dpkg -S "$path" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return
  done
  fail "no package holds $1"
}

# needed_by ROOT CONSUMER_BUILD: the packages a program built against the
# unpacked ROOT needs installed, one per line: those holding the modules its
# pkg-config file requires, the packages its CMake package finds (read from
# a trace of the CMake consumer's configure in CONSUMER_BUILD, with what that
# found in the cache) and the libraries its shared library loads.
needed_by() {
  local root=$1 build=$2 module name so lib
  for module in $(sed -n 's/^Requires: *//p' "$root"/usr/lib/pkgconfig/tavrin_subr.pc | tr ',' ' '); do
    owner "$(pkg-config --path "$module")"
  done
  for name in $(sed -n 's/.*tavrin_subrConfig\.cmake([0-9]*): *find_dependency(\([A-Za-z0-9_]*\).*/\1/p' \
    "$build/trace.log"); do
    if [ "$name" = PkgConfig ]; then
      owner "$(sed -n 's/^PKG_CONFIG_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")"
    else
      owner "$(sed -n "s/^${name}_DIR:[A-Z]*=//p" "$build/CMakeCache.txt")"
    fi
  done
  for module in $(sed -n 's/.*tavrin_subrConfig\.cmake([0-9]*): *pkg_check_modules(\(.*\))/\1/p' \
    "$build/trace.log" | tr ' ' '\n' | grep -v -x -E 'TAVRIN_[A-Z_]*|REQUIRED|QUIET|IMPORTED_TARGET|'); do
    owner "$(pkg-config --path "$module")"
  done
  for so in "$root"/usr/lib/libtavrin_subr.so.*.*; do
    [ -f "$so" ] || continue
    for lib in $(readelf -d "$so" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      owner "$(ldd "$so" | awk -v lib="$lib" '$1 == lib { print $3 }')"
    done
  done
}

# is_alias PAGE: whether the page only points to another (.so), as the
# complex functions' other names point to tavrin_ctan(3).
is_alias() {
  head -1 "$1" | grep -q '^\.so '
}

# link_line PAGE SOURCE OUTPUT: the page's link line with SOURCE for its app.c.
link_line() {
  local line
  line=$(sed -n 's/^\.B cc app\.c \(.*\)$/\1/p' "$1" | sed 's/\\-/-/g')
  [ -n "$line" ] || fail "$(basename "$1") has no link line"
  echo "$2"
  eval "echo $line"
}

# check_package ROOT DEB...: the .debs' Depends (names, without versions, and
# without the build's own packages) are the packages their contents need, and
# a C program builds against their unpacked ROOT with the man pages' link line
# and with CMake, and runs.
check_package() {
  local root=$1 page deb
  shift
  local consumer=$work/$(basename "$root")-cmake
  export PKG_CONFIG_PATH=$root/usr/lib/pkgconfig
  mkdir -p "$consumer"
  cmake -S tests/consumer/cmake -B "$consumer" -G Ninja -DCONSUMER_LANGUAGE=C \
    -DCMAKE_PREFIX_PATH="$root/usr" --trace-expand --trace-redirect="$consumer/trace.log" >/dev/null
  cmake --build "$consumer" >/dev/null
  LD_LIBRARY_PATH=$root/usr/lib "$consumer/consumer" >/dev/null
  local depends needed own
  own=$(for deb in "$@"; do dpkg-deb -f "$deb" Package; done)
  # Of alternatives (a | b) the first, the one this machine's dpkg names.
  depends=$(for deb in "$@"; do dpkg-deb -f "$deb" Depends; done | tr ',' '\n' |
    sed 's/|.*//; s/(.*)//; s/ //g; /^$/d' | grep -v -x -F "$own" | sort -u)
  needed=$(needed_by "$root" "$consumer" | sort -u)
  [ "$depends" = "$needed" ] || fail "$* Depends: $(echo $depends)
but their files need: $(echo $needed)"
  for deb in "$@"; do
    echo "$(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
  done
  for page in "$root"/usr/share/man/man3/*.3; do
    is_alias "$page" && continue
    # shellcheck disable=SC2046
    "$cc" -std=c99 -Wall -Wextra -Werror -o "$work/consumer" \
      $(link_line "$page" tests/consumer/c/consumer.c)
    LD_LIBRARY_PATH=$root/usr/lib "$work/consumer" >/dev/null
  done
}

cd "$src"
echo "== the README's example command without the test tools"
configure_as_new_user --preset release -B "$work/release" >"$work/configure.log"
grep -q 'SIMD batch forms  on: Google Highway' "$work/configure.log" ||
  fail "the release configure does not say that SIMD is on: $(cat "$work/configure.log")"
grep -q 'tests             off: apt-get install libgtest-dev' "$work/configure.log" ||
  fail "the configure summary does not name the package the tests need"
grep -q 'apt-get install libgtest-dev; the tests are not built' "$work/configure.log" ||
  fail "the release configure does not say why the tests are left out"
cmake --build "$work/release" --target run_example >"$work/example.log"
grep -q '^1e-08 ' "$work/example.log" || fail "the example printed: $(cat "$work/example.log")"

echo "== the test preset without GoogleTest stops and names the package"
if configure_as_new_user --preset test -B "$work/test" >"$work/test.log" 2>&1; then
  fail "the test preset configured without GoogleTest"
fi
grep -q 'The tests need GoogleTest' "$work/test.log" || fail "no word of GoogleTest: $(cat "$work/test.log")"

echo "== cpack -G \"TGZ;DEB\" in the release build, cpack -G DEB in a shared one and one with SLEEF's layer"
(cd "$work/release" && cpack -G "TGZ;DEB" >/dev/null)
deb=$(echo "$work"/release/*.deb)
tgz=$(echo "$work"/release/*.tar.gz)
[ -f "$deb" ] && [ -f "$tgz" ] || fail "cpack made: $(ls "$work/release")"
version=$(sed -n 's/^project(tavrin_subr VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb -f "$deb" Package)" = libtavrin-subr-dev ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
cmake --preset release -B "$work/shared" -DBUILD_SHARED_LIBS=ON -DTAVRIN_SUBR_TESTS=OFF \
  -DTAVRIN_SUBR_EXAMPLES=OFF >/dev/null
cmake --build "$work/shared" >/dev/null
(cd "$work/shared" && cpack -G DEB >/dev/null)
runtime_deb=$(echo "$work"/shared/libtavrin-subr1_*.deb)
shared_dev_deb=$(echo "$work"/shared/libtavrin-subr-dev_*.deb)
[ -f "$runtime_deb" ] && [ -f "$shared_dev_deb" ] || fail "the shared cpack made: $(ls "$work/shared")"
[ "$(dpkg-deb -f "$shared_dev_deb" Depends)" = "libtavrin-subr1 (= $version)" ] ||
  fail "the -dev package depends on: $(dpkg-deb -f "$shared_dev_deb" Depends)"
for package in "$deb" "$runtime_deb" "$shared_dev_deb"; do
  dpkg-deb -f "$package" Description | grep -q 'tavrin_ctan, tavrin_ctanh' ||
    fail "$(basename "$package") does not name the functions: $(dpkg-deb -f "$package" Description)"
done
cmake --preset release -B "$work/sleef" -DTAVRIN_SUBR_MATHLIB=sleef -DTAVRIN_SUBR_TESTS=OFF \
  -DTAVRIN_SUBR_EXAMPLES=OFF >/dev/null
cmake --build "$work/sleef" >/dev/null
(cd "$work/sleef" && cpack -G DEB >/dev/null)

root=$work/root
dpkg -x "$deb" "$root"
deb_files=$(cd "$root/usr" && find . -type f | sort)
expected=$(
  cat <<LIST
./include/tavrin_complex.h
./include/tavrin_subr.h
./include/tavrin_subr_version.h
./lib/cmake/tavrin_subr/tavrin_subrConfig.cmake
./lib/cmake/tavrin_subr/tavrin_subrConfigVersion.cmake
./lib/cmake/tavrin_subr/tavrin_subrTargets-release.cmake
./lib/cmake/tavrin_subr/tavrin_subrTargets.cmake
./lib/libtavrin_complex.a
./lib/libtavrin_subr.a
./lib/pkgconfig/tavrin_complex.pc
./lib/pkgconfig/tavrin_subr.pc
./share/doc/tavrin_subr/CHANGELOG.md
./share/doc/tavrin_subr/LICENSE
./share/man/man3/_cchsh.3
./share/man/man3/_cchsh_n.3
./share/man/man3/_cos.3
./share/man/man3/_cosh.3
./share/man/man3/_ctans.3
./share/man/man3/_ctans_n.3
./share/man/man3/_exp.3
./share/man/man3/_redupi.3
./share/man/man3/_redupi_n.3
./share/man/man3/_sin.3
./share/man/man3/_sincos.3
./share/man/man3/_sinh.3
./share/man/man3/tavrin_ccos.3
./share/man/man3/tavrin_ccos_n.3
./share/man/man3/tavrin_ccosh.3
./share/man/man3/tavrin_ccosh_n.3
./share/man/man3/tavrin_cexp.3
./share/man/man3/tavrin_cexp_n.3
./share/man/man3/tavrin_csin.3
./share/man/man3/tavrin_csin_n.3
./share/man/man3/tavrin_csinh.3
./share/man/man3/tavrin_csinh_n.3
./share/man/man3/tavrin_ctan.3
./share/man/man3/tavrin_ctan_n.3
./share/man/man3/tavrin_ctanh.3
./share/man/man3/tavrin_ctanh_n.3
./share/man/man3/tavrin_subr_batch_target.3
./share/man/man3/tavrin_subr_complex.3
LIST
)
[ "$deb_files" = "$expected" ] || fail "the .deb holds:
$deb_files"
mkdir "$work/tgz"
tar -xzf "$tgz" -C "$work/tgz"
tgz_files=$(cd "$work/tgz"/*/ && find . -type f | sort)
[ "$tgz_files" = "$expected" ] || fail "the .tar.gz holds:
$tgz_files"
echo "both hold the $(echo "$expected" | wc -l) files"

# contents DEB: the files and links the package holds, below usr/.
contents() {
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/|./|' | sort
}
runtime_files=$(contents "$runtime_deb")
expected=$(printf './lib/%s\n' libtavrin_complex.so.1 "libtavrin_complex.so.$version" \
  libtavrin_subr.so.1 "libtavrin_subr.so.$version" | sort)
[ "$runtime_files" = "$expected" ] || fail "libtavrin-subr1 holds:
$runtime_files"
dev_files=$(contents "$shared_dev_deb")
for f in ./lib/libtavrin_subr.so ./lib/libtavrin_complex.so ./include/tavrin_complex.h \
  ./lib/pkgconfig/tavrin_complex.pc ./lib/cmake/tavrin_subr/tavrin_subrConfig.cmake \
  ./share/man/man3/tavrin_ctan.3; do
  echo "$dev_files" | grep -q -x -F "$f" || fail "the shared -dev package lacks $f"
done
if echo "$dev_files" | grep -q '\.so\.'; then
  fail "the shared -dev package holds a versioned library"
fi
echo "libtavrin-subr1: the $(echo "$runtime_files" | wc -l) versioned libraries and links; libtavrin-subr-dev: the rest"

echo "== each .deb: its Depends against what it needs; a C program with the man pages' line and CMake"
dpkg -x "$runtime_deb" "$work/shared-root"
dpkg -x "$shared_dev_deb" "$work/shared-root"
dpkg -x "$work"/sleef/*.deb "$work/sleef-root"
check_package "$root" "$deb"
check_package "$work/shared-root" "$runtime_deb" "$shared_dev_deb"
check_package "$work/sleef-root" "$work"/sleef/*.deb
export PKG_CONFIG_PATH=$root/usr/lib/pkgconfig

# example_block PAGE N: the Nth .EX/.EE block of the page's EXAMPLES section, with
# the roff escapes that the pages use turned back into text.
example_block() {
  awk -v n="$2" '
    /^\.SH / { in_examples = ($2 == "EXAMPLES"); open = 0 }
    in_examples && /^\.EX/ { block++; open = 1; next }
    in_examples && /^\.EE/ { open = 0; next }
    open && block == n { gsub(/\\e/, "\\"); gsub(/\\-/, "-"); print }
  ' "$1"
}

for page in "$root"/usr/share/man/man3/*.3; do
  is_alias "$page" && continue
  name=$(basename "$page")
  echo "== man page $name: renders without warnings; its example prints what it says"
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$name: $warnings"
  example_block "$page" 1 >"$work/example.c"
  example_block "$page" 2 >"$work/expected.txt"
  [ -s "$work/example.c" ] && [ -s "$work/expected.txt" ] || fail "$name: no example and output"
  # shellcheck disable=SC2046
  "$cc" -std=c99 -Wall -Wextra -Werror -o "$work/example" $(link_line "$page" "$work/example.c")
  "$work/example" >"$work/printed.txt"
  if grep -q 'the package check compares the printed' "$page"; then
    # Printed by this CPU: one of the names the page's RETURN VALUE lists.
    printed=$(cat "$work/printed.txt")
    sed -n '/^\.SH RETURN VALUE/,/^\.SH [^R]/p' "$page" | grep -q -x -F -e ".B $printed" -e ".BR $printed ," ||
      fail "$name: the example printed '$printed', which RETURN VALUE does not name"
    continue
  fi
  diff -u "$work/expected.txt" "$work/printed.txt" || fail "$name: the example prints otherwise"
done
echo "packages: all ok"
