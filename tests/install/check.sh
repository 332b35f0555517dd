#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a user of an install meets, for the shared build in BUILD (configured
# and built): installed into a scratch prefix, `man -w` (MANPATH at the
# prefix) finds a page for every symbol the shared libraries export and for
# each library, and every C block of README.md compiles against the install
# with the README's own link line and runs. A block without main() runs
# inside one, each of its lines `double NAME = ...; /* VALUE */` checking that
# NAME is VALUE; a block followed by a ```text block must print that text.
# Then, as root on a CI machine, the two .debs of DEB_BUILD (a deb-shared
# build, packed) install together with one `dpkg -i`, the runtime package
# holding the versioned libraries and its documents alone; the README's
# examples and `man` work from /usr; dpkg-shlibdeps finds the runtime
# package's shlibs for a program linked with it; and after `dpkg -r` neither
# package is left in dpkg's database (no config-files entry).
# Usage: check.sh BUILD [DEB_BUILD]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
deb_build=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc=${CC:-cc}

fail() {
  echo "error: $*" >&2
  exit 1
}

# exports LIBRARY...: the dynamic symbols the libraries define, one a line.
exports() {
  nm -D --defined-only "$@" | awk '$2 != "A" {sub(/@.*/, "", $3); print $3}' | sort -u
}

# check_man_pages LIBRARY...: man -w (with the MANPATH of the caller) finds
# a page for each exported symbol.
check_man_pages() {
  local symbol missing=""
  for symbol in $(exports "$@"); do
    man -w "$symbol" >/dev/null 2>&1 || missing="$missing $symbol"
  done
  for symbol in tavrin_complex tavrin_subr; do
    man -w "$symbol" >/dev/null 2>&1 || missing="$missing $symbol"
  done
  [ -z "$missing" ] || fail "no manual page for:$missing"
  echo "$(exports "$@" | wc -l) exported symbols and the two libraries, each with its manual page"
}

# The README's C blocks as $work/readme/N.c, the text block that follows one
# as N.txt; the README's link line, its `cc app.c ...` line.
mkdir "$work/readme"
awk -v dir="$work/readme" '
  /^```/ {
    if (open) { open = 0; prev = lang; next }
    open = 1; lang = substr($0, 4); out = ""
    if (lang == "c") out = dir "/" (++n) ".c"
    else if (lang == "text" && prev == "c") out = dir "/" n ".txt"
    next
  }
  open && out != "" { print > out }
' "$src/README.md"
# shellcheck disable=SC2016
link_line=$(sed -n 's/^cc app\.c \(\$(pkg-config [^)]*)\).*/\1/p' "$src/README.md" | head -1)
[ -n "$link_line" ] || fail "the README has no 'cc app.c \$(pkg-config ...)' line"
[ -n "$(ls "$work/readme")" ] || fail "the README has no C block"

# check_readme_examples [RUN_PREFIX...]: compiles each block with the link
# line (pkg-config as the caller has set it up) and runs it.
check_readme_examples() {
  local block program flags blocks=0 outputs=0
  # shellcheck disable=SC2086
  flags=$(eval "echo $link_line")
  for block in "$work"/readme/[0-9].c "$work"/readme/[0-9][0-9].c; do
    [ -f "$block" ] || continue
    program=${block%.c}
    if grep -q 'main(' "$block"; then
      cp "$block" "$program.main.c"
    else
      {
        grep '^#include' "$block"
        echo '#include <stdio.h>'
        echo 'int main(void) {'
        grep -v '^#include' "$block" | sed -E \
          's|^(double ([a-z_0-9]+) = .*;) +/\* (-?[0-9][0-9.e+-]*) \*/$|\1\nif (\2 != \3) { printf("\2 is %.17g, not \3\\n", \2); return 1; }|'
        echo 'return 0;'
        echo '}'
      } >"$program.main.c"
    fi
    # shellcheck disable=SC2086
    "$cc" -std=c99 -Wall -Wextra -Werror "$program.main.c" -o "$program" $flags ||
      fail "README block $(basename "$block") does not compile"
    "$@" "$program" >"$program.out" || fail "README block $(basename "$block"): $(cat "$program.out")"
    blocks=$((blocks + 1))
    if [ -f "$program.txt" ]; then
      diff -u "$program.txt" "$program.out" || fail "README block $(basename "$block") prints otherwise"
      outputs=$((outputs + 1))
    fi
  done
  echo "README: $blocks C blocks compile and run, $outputs of them with the output the README shows"
}

echo "== installed into a scratch prefix: manual pages and the README's C examples"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(dirname "$(find "$prefix" -name tavrin_subr.pc)")")
libraries=$(find "$libdir" -name 'libtavrin_*.so.*.*' -type f)
[ -n "$libraries" ] || fail "$build is not a shared build"
# shellcheck disable=SC2086
MANPATH=$prefix/share/man check_man_pages $libraries
PKG_CONFIG_PATH=$libdir/pkgconfig check_readme_examples env LD_LIBRARY_PATH="$libdir"

if [ "$(id -u)" != 0 ] || [ "${CI:-}" != true ] || ! command -v dpkg-deb >/dev/null || [ -z "$deb_build" ]; then
  echo "(not root on a CI machine, or no deb-shared build: the .debs are not installed)"
  exit 0
fi
echo "== the build's .debs installed together with one dpkg -i"
for package in libtavrin-subr1 libtavrin-subr-dev; do
  if dpkg -s "$package" >/dev/null 2>&1; then fail "$package is installed already"; fi
done
(cd "$deb_build" && cpack -G DEB -B "$work/debs" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
trap 'dpkg --purge libtavrin-subr-dev libtavrin-subr1 >/dev/null 2>&1; rm -rf "$work"' EXIT
dpkg -i "$work"/debs/*.deb >/dev/null
runtime=$(dpkg -L libtavrin-subr1 | while read -r path; do [ -d "$path" ] || echo "$path"; done)
unexpected=$(echo "$runtime" | grep -v -E -e '^/usr/lib/[a-z0-9_-]+-linux-gnu[a-z]*/libtavrin_(subr|complex)\.so\.[0-9.]+$' \
  -e '^/usr/share/doc/libtavrin-subr1/(copyright|changelog\.gz)$' || true)
[ -z "$unexpected" ] || fail "libtavrin-subr1 holds more than the versioned libraries and its documents: $unexpected"
echo "libtavrin-subr1 and libtavrin-subr-dev installed; the runtime package holds: $(sort <<<"$runtime" | tr "\n" " ")"
# shellcheck disable=SC2046
(unset MANPATH && check_man_pages $(echo "$runtime" | grep '\.so\.[0-9]*\.'))
check_readme_examples env

echo "== dpkg-shlibdeps on a program linked with the installed libraries"
# A package tree of one program, as dpkg-shlibdeps expects to find it.
mkdir -p "$work/shlibdeps/debian/consumer/usr/bin"
printf 'Source: consumer\n\nPackage: consumer\nArchitecture: any\n' >"$work/shlibdeps/debian/control"
# shellcheck disable=SC2046
"$cc" "$src/tests/consumer/c/complex_consumer.c" -o "$work/shlibdeps/debian/consumer/usr/bin/consumer" \
  $(pkg-config --cflags --libs tavrin_complex) -lm
depends=$(cd "$work/shlibdeps" && dpkg-shlibdeps -O debian/consumer/usr/bin/consumer 2>&1)
version=$(dpkg-query -W -f '${Version}' libtavrin-subr1)
echo "$depends" | grep -q "libtavrin-subr1 (>= $version)" || fail "dpkg-shlibdeps: $depends"
echo "$depends"

echo "== dpkg -r leaves no entry behind"
dpkg -r libtavrin-subr-dev libtavrin-subr1 >/dev/null
for package in libtavrin-subr1 libtavrin-subr-dev; do
  status=$(dpkg-query -W -f '${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  [ -z "$status" ] || [ "$status" = "un " ] || fail "$package is left as '$status' after dpkg -r"
done
echo "neither package is left in dpkg's database"
