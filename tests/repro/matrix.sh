#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the reproducibility digest with GCC and Clang at -O0, at -O3 and with
# a consumer's -O3 -march=native -ffp-contract=fast, and checks that every
# build prints the recorded digest (with SLEEF's layer too where SLEEF is
# found).
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$src/build/repro-matrix}
expected=$src/tests/repro/expected_digest.txt
status=0

# check NAME PROGRAM EXPECTED: runs the digest program against its record.
check() {
  if "$2" --check "$3" >"$2.txt" 2>&1; then
    echo "$1: $(grep "^all " "$2.txt"), $(grep -c "" "$2.txt") lines"
  else
    echo "$1: DIFFERENT"
    cat "$2.txt"
    status=1
  fi
}
for cc in gcc clang; do
  case $cc in gcc) cxx=g++ ;; clang) cxx=clang++ ;; esac
  for flags in "-O0" "-O3" "-O3 -march=native -ffp-contract=fast"; do
    name="$cc ${flags}"
    dir=$out/$cc-$(echo "$flags" | tr -c 'A-Za-z0-9\n' '_')
    # An empty build type: the flags given are the only optimisation flags.
    CC=$cc CXX=$cxx cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DTAVRIN_SUBR_TESTS=ON -DTAVRIN_SUBR_EXAMPLES=OFF >/dev/null
    cmake --build "$dir" --target repro_digest >/dev/null
    check "$name" "$dir/tests/repro_digest" "$expected"
  done
done
exit $status
