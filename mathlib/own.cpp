// SPDX-License-Identifier: MIT
// The library's own math layer: _exp, _cosh, _sinh, _sin, _cos and _sincos
// from the templates of layer_steps.h on one double. The batch kernels run
// the same templates on vectors, so every target gives these bits; they are
// the same on every architecture, with every compiler and C library.
// Accuracy, special values and flags: layer_steps.h, measured by
// `layer_report`.
#include "fp_rules.h"
#include "layer_steps.h"
#include "mathlib.h"

using tavrin_layer::ScalarLanes;
namespace steps = tavrin_layer::scalar;

extern "C" double _exp(double x) { return steps::exp<ScalarLanes>(x); }
extern "C" double _cosh(double x) { return steps::cosh<ScalarLanes>(x); }
extern "C" double _sinh(double x) { return steps::sinh<ScalarLanes>(x); }
// sin and cos compute only the kernel their quadrant takes; sincos both.
extern "C" double _sin(double x) { return steps::sin<ScalarLanes>(x); }
extern "C" double _cos(double x) { return steps::cos<ScalarLanes>(x); }
extern "C" void _sincos(double x, double *sin_out, double *cos_out) {
  steps::sincos<ScalarLanes>(x, *sin_out, *cos_out);
}

// The scalar kit's fused operation and its emulation, for the tests
// (own_arrays.h).
extern "C" double tavrin_layer_fma(double a, double b, double c) {
  return ScalarLanes::fma(a, b, c);
}
extern "C" double tavrin_layer_emulated_fma(double a, double b, double c) {
  return tavrin_fused::scalar::emulated_fma<tavrin_fused::ScalarBits>(a, b, c);
}
