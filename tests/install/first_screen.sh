#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's first screen, word for word, as root on a Debian machine: its
# C program written to app.c, then each line of its first sh block run as
# written from the source directory (apt-get, the build, the install to
# /usr/local, the link line, ./a.out, man). ./a.out must print the text block
# that follows the program, and man the overview page. The install is removed
# after (its files, from CMake's install manifest), unless KEEP_INSTALL=1.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
fail() {
  echo "error: $*" >&2
  exit 1
}
[ "$(id -u)" = 0 ] || fail "the first screen installs to /usr/local: run as root"
cleanup() {
  if [ "${KEEP_INSTALL:-0}" != 1 ] && [ -f "$src/build/release/install_manifest.txt" ]; then
    xargs rm -f <"$src/build/release/install_manifest.txt"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# block LANG N: the Nth fenced block of README.md in LANG.
block() {
  awk -v lang="$1" -v n="$2" '
    /^```/ {
      if (inside) { inside = 0; open = 0 } else { inside = 1; if (substr($0, 4) == lang && ++k == n) open = 1 }
      next
    }
    open { print }
  ' "$src/README.md"
}
block c 1 >"$work/app.c"
block text 1 >"$work/expected.txt"
block sh 1 >"$work/screen.sh"
[ -s "$work/app.c" ] && [ -s "$work/expected.txt" ] && [ -s "$work/screen.sh" ] || fail "README has no first screen"
echo "== the README's first sh block, run from the source directory with app.c beside it"
cat "$work/screen.sh"
# app.c is the README's file name: the block runs where app.c is, the build
# in the source directory (cmake --preset needs it), so app.c goes there for
# the run and goes again after.
if [ -e "$src/app.c" ]; then fail "$src/app.c exists already"; fi
cp "$work/app.c" "$src/app.c"
trap 'rm -f "$src/app.c" "$src/a.out"; cleanup' EXIT
(cd "$src" && DEBIAN_FRONTEND=noninteractive bash -e -x "$work/screen.sh" </dev/null >"$work/run.log" 2>&1) ||
  fail "the first screen stops: $(tail -30 "$work/run.log")"
(cd "$src" && ./a.out) >"$work/printed.txt"
diff -u "$work/expected.txt" "$work/printed.txt" || fail "./a.out prints otherwise"
grep -q '^TAVRIN_COMPLEX(3)' "$work/run.log" || fail "man did not show tavrin_complex(3): $(tail -30 "$work/run.log")"
echo "the first screen runs as written: ./a.out prints the README's output; man shows tavrin_complex(3)"
