// SPDX-License-Identifier: MIT
// The math-library layer (_exp, _cosh, _sinh, _sin, _cos, _sincos, _hypot) that the
// digest links the routines and the complex functions against, switchable
// between three sources:
// - fixed: a stand-in in plain IEEE double arithmetic (compiled without
//   contraction), the same bits on every target. With it the _cchsh digest
//   checks _cchsh's own arithmetic, whatever the C library.
// - sleef: SLEEF's deterministic functions, as mathlib/sleef.cpp
//   calls them (the same bits on every target), where the build has SLEEF.
//   The complex functions' lines are taken over SLEEF's layer only; with the
//   fixed stand-in _sin, _cos and _sincos are the C library's.
// - own: the library's own layer, its templates on one double as
//   mathlib/own.cpp has them (the same bits on every target).
// - C library: forwards to exp, cosh and sinh as mathlib/libc.cpp does,
//   and hands each value returned to an observer, so that the digest can
//   name the C library values that its _cchsh line depends on.
#ifndef TAVRIN_TESTS_DIGEST_LAYER_H
#define TAVRIN_TESTS_DIGEST_LAYER_H

namespace digest_layer {

enum class Source { fixed, sleef, own, c_library };

// Whether this build has SLEEF, and so Source::sleef.
bool have_sleef();

// From now on the layer uses `source`; with the C library each value it
// returns is passed to `observe` (if not null).
void use(Source source, void (*observe)(double) = nullptr);

// The fixed stand-in. It keeps the layer's contract: fixed_exp gives +inf
// where e^x overflows (never for x <= 709) and for +inf, +0 where it
// underflows and for -inf, NaN for NaN. Accurate to a few ulp, but what
// matters is that its bits are the same everywhere.
double fixed_exp(double x);
double fixed_cosh(double x);
double fixed_sinh(double x);

}  // namespace digest_layer

#endif  // TAVRIN_TESTS_DIGEST_LAYER_H
