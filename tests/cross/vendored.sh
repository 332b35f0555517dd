#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library's sources vendored into another build: compiled alone at -Os with
# none of the project's flags (GCC fuses x - t*P1 there by default on targets
# with an FMA; for Clang the consumer adds -ffp-contract=fast), linked with
# the digest and run: the source's own backstop must keep the recorded
# digest. The same with the backstop removed must differ, which shows that
# the check can tell.
#   tests/cross/vendored.sh TRIPLET QEMU [BUILD_DIR]   GCC for TRIPLET, run under QEMU
#   tests/cross/vendored.sh host CXX [BUILD_DIR]       the host's compiler CXX, with
#       -mfma on x86-64 (exit 77, skipped, where the CPU has no FMA)
# With VENDORED_HWY_LIBS set (Highway's library, and VENDORED_HWY_FLAGS its
# include flags), batch.cpp is compiled with its kernels
# (-DTAVRIN_SUBR_HAVE_HWY=1), which the backstop must keep too.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
triplet=$1
consumer_flags=(-std=c++17 -Os)
if [ "$triplet" = host ]; then
  cxx=$2
  run=()
  if [ "$(uname -m)" = x86_64 ]; then
    if ! grep -qw fma /proc/cpuinfo; then
      echo "this CPU has no FMA: nothing to fuse"
      exit 77
    fi
    consumer_flags+=(-mfma)
  fi
  # Clang's default fuses within one expression only, and the sources write
  # their operations as calls of a lane kit: a consumer's contraction across
  # statements is what Clang's backstop has to stop. (Its floating-point
  # exceptions pragma alone stops it too: the copy without the backstop has
  # both pragmas removed.)
  if "$cxx" --version | grep -q clang; then
    consumer_flags+=(-ffp-contract=fast)
  fi
else
  cxx=$triplet-g++
  run=("$2" -L "/usr/$triplet" -E "LD_LIBRARY_PATH=/usr/$triplet/lib")
fi
out=${3:-$src/build/vendored-$triplet}
mkdir -p "$out"
# The digest's own sources keep the project's flags: inputs without contraction.
$cxx -std=c++17 -O2 -ffp-contract=off -I"$src/tests" -I"$src/arithmetic" -I"$src/complex" -I"$src/mathlib" -I"$src/functions" -o "$out/digest.o" \
  -c "$src/tests/repro/repro_digest.cpp"
$cxx -std=c++17 -O2 -ffp-contract=off -I"$src/tests" -I"$src/arithmetic" -I"$src/complex" -I"$src/mathlib" -o "$out/layer.o" \
  -c "$src/tests/repro/digest_layer.cpp"
# The sources without the backstop: a copy beside them of the header that
# holds it, with the pragmas removed, which their quoted include finds first.
rm -rf "$out/without"
mkdir -p "$out/without"
sources=(complex/tavrin_subr.cpp complex/batch.cpp functions/tavrin_complex.cpp functions/batch.cpp
  mathlib/reduce_large.cpp mathlib/layer_tables.cpp functions/cis.cpp functions/cabs_arrays.cpp
  functions/carg_arrays.cpp functions/csqrt.cpp
  functions/clog.cpp functions/catanh.cpp functions/cpow.cpp)
for source in "${sources[@]}"; do
  mkdir -p "$out/without/$(dirname "$source")"
  cp "$src/$source" "$out/without/$source"
done
cp "$src/complex/batch_blocks.h" "$src/complex/steps.h" "$src/complex/tavrin_subr.h" \
  "$out/without/complex/"
cp "$src/mathlib/"*.h "$out/without/mathlib/"
mkdir -p "$out/without/arithmetic"
cp "$src/arithmetic/"*.h "$out/without/arithmetic/"
sed -e '/#pragma GCC optimize("fp-contract=off")/d' -e '/#pragma clang fp contract(off)/d' \
  -e '/#pragma clang fp exceptions(maytrap)/d' \
  "$src/arithmetic/fp_rules.h" >"$out/without/arithmetic/fp_rules.h"
batch_flags=()
if [ -n "${VENDORED_HWY_LIBS:-}" ]; then
  read -r -a batch_flags <<<"-DTAVRIN_SUBR_HAVE_HWY=1 ${VENDORED_HWY_FLAGS:-}"
fi
status=0
for variant in with without; do
  root=$src
  [ $variant = with ] || root=$out/without
  objects=()
  pids=()
  for source in "${sources[@]}"; do
    object=$out/$(echo "${source%.cpp}" | tr / _)-$variant.o
    flags=()
    [ "$(basename "$source")" = batch.cpp ] && flags=("${batch_flags[@]}")
    # The source's own directory first (foreach_target.h includes the kernel
    # file by its name), then the copies', so that a quoted include finds the
    # header without the backstop.
    $cxx "${consumer_flags[@]}" "${flags[@]}" -I"$root/$(dirname "$source")" \
      -I"$root/arithmetic" -I"$root/complex" -I"$root/mathlib" -I"$src/functions" -o "$object" \
      -c "$root/$source" &
    pids+=($!)
    objects+=("$object")
  done
  # The sources compile side by side; any that fails stops the script.
  for pid in "${pids[@]}"; do wait "$pid" || exit 1; done
  # shellcheck disable=SC2086
  $cxx -o "$out/digest-$variant" "$out/digest.o" "$out/layer.o" "${objects[@]}" \
    ${VENDORED_HWY_LIBS:-}
  if "${run[@]}" "$out/digest-$variant" --check "$src/tests/repro/expected_digest.txt" \
      >"$out/$variant.txt" 2>&1; then
    result="matches the recorded digest"
  else
    result="differs in $(sed -n 's/^differs from [^:]*: \([^ ]*\).*/\1/p' "$out/$variant.txt" | xargs)"
    if grep -q 'the batch entry points give other bits' "$out/$variant.txt"; then
      result="differs: the batch forms give other bits than the scalar routines"
    fi
  fi
  flags=("${consumer_flags[@]}" "${batch_flags[@]}")
  echo "${flags[*]}, $variant the backstop: $result"
  case $variant:$result in
    with:matches*) ;;
    without:differs*) ;;
    *) status=1; cat "$out/$variant.txt" ;;
  esac
done
exit $status
