#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the reproducibility digest with GCC and Clang at -O0, at -O3 and with
# a consumer's -O3 -march=native -ffp-contract=fast, and checks that every
# build prints the recorded digest.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$src/build/repro-matrix}
expected=$src/tests/repro/expected_digest.txt
status=0
for cc in gcc clang; do
  case $cc in gcc) cxx=g++ ;; clang) cxx=clang++ ;; esac
  for flags in "-O0" "-O3" "-O3 -march=native -ffp-contract=fast"; do
    name="$cc ${flags}"
    dir=$out/$cc-$(echo "$flags" | tr -c 'A-Za-z0-9\n' '_')
    # An empty build type: the flags given are the only optimisation flags.
    CC=$cc CXX=$cxx cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DTAVRIN_SUBR_EXAMPLES=OFF >/dev/null
    cmake --build "$dir" --target repro_digest >/dev/null
    if "$dir/tests/repro_digest" --check "$expected" >"$dir/digest.txt" 2>&1; then
      echo "$name: $(grep "^all " "$dir/digest.txt")"
    else
      echo "$name: DIFFERENT"
      cat "$dir/digest.txt"
      status=1
    fi
  done
done
exit $status
