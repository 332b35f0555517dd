#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library's sources vendored into another build: compiled alone with GCC for
# TRIPLET at -Os and no flag of the project's (GCC fuses x - t*P1 there by
# default on targets with an FMA), linked with the digest, run under qemu:
# the source's own backstop must keep the recorded digest. The same with the
# backstop removed must differ, which shows that the check can tell.
#   tests/cross/vendored.sh TRIPLET QEMU [BUILD_DIR]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
triplet=$1
qemu=$2
out=${3:-$src/build/vendored-$triplet}
mkdir -p "$out"
cxx=$triplet-g++
# The digest's own sources keep the project's flags: inputs without contraction.
$cxx -std=c++17 -O2 -ffp-contract=off -I"$src/tests" -I"$src/complex" -I"$src/functions" -o "$out/digest.o" \
  -c "$src/tests/repro/repro_digest.cpp"
$cxx -std=c++17 -O2 -ffp-contract=off -I"$src/tests" -I"$src/complex" -o "$out/layer.o" \
  -c "$src/tests/repro/digest_layer.cpp"
# The sources without the backstop: a copy beside them of the header that
# holds it, with the pragma removed, which their quoted include finds first.
mkdir -p "$out/without"
cp "$src/complex/tavrin_subr.cpp" "$src/complex/batch.cpp" "$src/functions/tavrin_complex.cpp" \
  "$out/without/"
sed '/#pragma GCC optimize("fp-contract=off")/d' "$src/complex/fp_rules.h" >"$out/without/fp_rules.h"
status=0
for variant in with without; do
  for source in complex/tavrin_subr.cpp complex/batch.cpp functions/tavrin_complex.cpp; do
    unit=$(basename "$source" .cpp)
    file=$src/$source
    [ $variant = with ] || file=$out/without/$unit.cpp
    $cxx -std=c++17 -Os -I"$src/complex" -I"$src/functions" -o "$out/$unit-$variant.o" -c "$file"
  done
  $cxx -o "$out/digest-$variant" "$out/digest.o" "$out/layer.o" "$out/tavrin_subr-$variant.o" \
    "$out/batch-$variant.o" "$out/tavrin_complex-$variant.o"
  if $qemu -L "/usr/$triplet" -E "LD_LIBRARY_PATH=/usr/$triplet/lib" "$out/digest-$variant" \
      --check "$src/tests/repro/expected_digest.txt" >"$out/$variant.txt" 2>&1; then
    result="matches the recorded digest"
  else
    result="differs in $(sed -n 's/^differs from [^:]*: \([^ ]*\).*/\1/p' "$out/$variant.txt" | xargs)"
  fi
  echo "-Os, $variant the backstop: $result"
  case $variant:$result in
    with:matches*) ;;
    without:differs*) ;;
    *) status=1; cat "$out/$variant.txt" ;;
  esac
done
exit $status
