#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A new user's first commands, on a machine without GoogleTest, Google
# Benchmark or Highway: the README's example runs, and the test preset stops
# with a message that names the missing package. Then packs a release build with
# CPack, checks the .tar.gz and the .deb (unpacked with dpkg -x into a scratch
# root) hold the same files, builds a C program against the unpacked root with
# pkg-config and with CMake, renders each manual page with man --warnings
# (any warning fails), and compiles and runs each page's example, comparing
# what it prints with what the page says it prints.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc=${CC:-cc}

# configure_as_new_user ARGS...: cmake ARGS as on a machine without the test
# and benchmark tools. As root with mount namespaces, their headers, CMake
# packages, pkg-config files and GoogleTest's sources are hidden under empty
# directories for that one command; elsewhere CMake's lookups of them are
# switched off.
hidden=(/usr/include/{gtest,gmock,benchmark,hwy} /usr/src/{googletest,gtest}
  /usr/lib/cmake/{GTest,benchmark,hwy} /usr/lib/*/cmake/{GTest,benchmark,hwy}
  /usr/lib/*/pkgconfig /usr/lib/pkgconfig /usr/share/pkgconfig)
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
      -DCMAKE_DISABLE_FIND_PACKAGE_hwy=ON --no-warn-unused-cli
  }
fi

fail() {
  echo "error: $*" >&2
  exit 1
}

cd "$src"
echo "== the README's example command without the test tools"
configure_as_new_user --preset release -B "$work/release" >"$work/configure.log"
grep -q 'apt-get install libgtest-dev; the tests are not built' "$work/configure.log" ||
  fail "the release configure does not say why the tests are left out"
cmake --build "$work/release" --target run_example >"$work/example.log"
grep -q '^1e-08 ' "$work/example.log" || fail "the example printed: $(cat "$work/example.log")"

echo "== the test preset without GoogleTest stops and names the package"
if configure_as_new_user --preset test -B "$work/test" >"$work/test.log" 2>&1; then
  fail "the test preset configured without GoogleTest"
fi
grep -q 'The tests need GoogleTest' "$work/test.log" || fail "no word of GoogleTest: $(cat "$work/test.log")"

echo "== cpack -G \"TGZ;DEB\" in the release build"
(cd "$work/release" && cpack -G "TGZ;DEB" >/dev/null)
deb=$(echo "$work"/release/*.deb)
tgz=$(echo "$work"/release/*.tar.gz)
[ -f "$deb" ] && [ -f "$tgz" ] || fail "cpack made: $(ls "$work/release")"
version=$(sed -n 's/^project(tavrin_subr VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb -f "$deb" Package)" = libtavrin-subr-dev ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"

root=$work/root
dpkg -x "$deb" "$root"
deb_files=$(cd "$root/usr" && find . -type f | sort)
expected=$(
  cat <<LIST
./include/tavrin_subr.h
./include/tavrin_subr_version.h
./lib/cmake/tavrin_subr/tavrin_subrConfig.cmake
./lib/cmake/tavrin_subr/tavrin_subrConfigVersion.cmake
./lib/cmake/tavrin_subr/tavrin_subrTargets-release.cmake
./lib/cmake/tavrin_subr/tavrin_subrTargets.cmake
./lib/libtavrin_subr.a
./lib/pkgconfig/tavrin_subr.pc
./share/doc/tavrin_subr/CHANGELOG.md
./share/doc/tavrin_subr/LICENSE
./share/man/man3/_cchsh.3
./share/man/man3/_ctans.3
./share/man/man3/_redupi.3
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

echo "== a C program against the unpacked .deb: pkg-config and CMake"
export PKG_CONFIG_PATH=$root/usr/lib/pkgconfig
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror tests/consumer/c/consumer.c -o "$work/consumer" \
  $(pkg-config --cflags --libs tavrin_subr)
"$work/consumer" >/dev/null
cmake -S tests/consumer/cmake -B "$work/cmake-consumer" -G Ninja -DCONSUMER_LANGUAGE=C \
  -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$work/cmake-consumer" >/dev/null
"$work/cmake-consumer/consumer" >/dev/null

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
  name=$(basename "$page")
  echo "== man page $name: renders without warnings; its example prints what it says"
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$name: $warnings"
  example_block "$page" 1 >"$work/example.c"
  example_block "$page" 2 >"$work/expected.txt"
  [ -s "$work/example.c" ] && [ -s "$work/expected.txt" ] || fail "$name: no example and output"
  # shellcheck disable=SC2046
  "$cc" -std=c99 -Wall -Wextra -Werror "$work/example.c" -o "$work/example" \
    $(pkg-config --cflags --libs tavrin_subr)
  "$work/example" >"$work/printed.txt"
  diff -u "$work/expected.txt" "$work/printed.txt" || fail "$name: the example prints otherwise"
done
echo "packages: all ok"
