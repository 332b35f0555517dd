#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the compiler says of the public header when it is misused:
# diagnostics.sh CC INCLUDE_DIR... A C89 compile stops with the header's own
# "needs C99 or later" before the first inline; with GCC, whose access
# attribute the array forms carry, a null pointer or a short array at a call
# with n > 0 is a warning (an error under -Werror), and the calls the
# contract allows (n = 0 with null pointers, an output that is its input)
# compile clean.
set -euo pipefail
cc=$1
shift
includes=()
for dir in "$@"; do includes+=(-I"$dir"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "error: $*" >&2
  exit 1
}

# compile BODY FLAGS...: compiles a function with BODY after the headers.
compile() {
  local body=$1
  shift
  printf '#include <stddef.h>\n#include <tavrin_complex.h>\nvoid f(double *x, double _Complex *w);\nvoid f(double *x, double _Complex *w) {\n%s\n}\n' \
    "$body" >"$work/call.c"
  "$cc" "${includes[@]}" -O2 -Wall -Wextra -Werror "$@" -c "$work/call.c" -o "$work/call.o" \
    >"$work/log" 2>&1
}

if compile '(void)x; (void)w;' -std=c89; then fail "the header compiled as C89"; fi
grep -q 'needs C99 or later' "$work/log" || fail "C89 without the header's message: $(cat "$work/log")"
echo "C89: $(grep -m1 -o 'tavrin_subr.h needs C99 or later[^"]*' "$work/log")"

if ! "$cc" -dM -E -x c /dev/null | grep -q '__GNUC__' || "$cc" -dM -E -x c /dev/null | grep -q '__clang__'; then
  echo "(not GCC: no access attributes to check)"
  exit 0
fi
# Each misuse, the warning GCC must give.
while IFS='|' read -r body warning; do
  if compile "$body" -std=c99; then fail "no warning for: $body"; fi
  grep -q -- "$warning" "$work/log" || fail "$body: not $warning: $(cat "$work/log")"
  echo "warned ($warning): $body"
done <<'CASES'
(void)x; tavrin_ctan_n(4, NULL, w);|argument 2 is null
(void)x; tavrin_cexp_n(4, w, NULL);|argument 3 is null
double _Complex z[2] = {0, 0}; (void)x; tavrin_ccos_n(4, z, w);|reading 64 bytes from a region of size 32
double _Complex z[2] = {0, 0}, v[2]; (void)x; (void)w; tavrin_csinh_n(3, z, v);|writing 48 bytes into a region of size 32
double c[4], s[2]; (void)w; _cchsh_n(4, x, c, s);|writing 32 bytes into a region of size 16
double r[2]; (void)w; _redupi_n(3, x, r);|writing 24 bytes into a region of size 16
double _Complex v[2]; (void)w; tavrin_cis_n(3, x, v);|writing 48 bytes into a region of size 32
(void)w; tavrin_cabs_n(4, NULL, x);|argument 2 is null
double r[2]; (void)x; tavrin_carg_n(3, w, r);|writing 24 bytes into a region of size 16
double _Complex v[2]; (void)x; tavrin_csqrt_n(3, w, v);|writing 48 bytes into a region of size 32
double _Complex v[2]; (void)x; tavrin_clog_n(3, w, v);|writing 48 bytes into a region of size 32
(void)x; tavrin_catanh_n(4, NULL, w);|argument 2 is null
double _Complex v[2]; (void)x; tavrin_catan_n(3, w, v);|writing 48 bytes into a region of size 32
double _Complex v[2]; (void)x; tavrin_cpow_n(3, w, w, v);|writing 48 bytes into a region of size 32
CASES
# What the contract allows.
while IFS= read -r body; do
  compile "$body" -std=c99 || fail "$body: $(cat "$work/log")"
  echo "clean: $body"
done <<'CASES'
(void)x; (void)w; tavrin_ctan_n(0, NULL, NULL); _redupi_n(0, NULL, NULL);
(void)x; tavrin_ctanh_n(8, w, w);
(void)x; tavrin_csqrt_n(8, w, w);
(void)x; tavrin_clog_n(8, w, w);
(void)x; tavrin_catanh_n(8, w, w); tavrin_catan_n(8, w, w);
(void)x; tavrin_cpow_n(8, w, w, w);
double c[4]; (void)w; _cchsh_n(4, x, x, c);
CASES
