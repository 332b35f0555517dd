#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per element of the own layer's array forms and scalar
# functions, counted by valgrind's callgrind (repeatable, whatever the
# machine's load; valgrind runs the AVX2 target, having no AVX-512):
#   bench/layer_instructions.sh build/bench/bench/layer_instructions
set -euo pipefail
program=${1:?usage: layer_instructions.sh PATH/TO/layer_instructions}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" "$program" >/dev/null 2>&1
echo "| run | instructions per element |"
echo "|---|---|"
callgrind_annotate --inclusive=yes "$out" 2>/dev/null | grep 'run_' |
  sed -E 's/^ *([0-9,]+) .*(run_[a-z0-9_]+).*/\2 \1/' | tr -d , |
  awk '{ printf "| %s | %.1f |\n", substr($1, 5), $2 / 4096 }'
