// SPDX-License-Identifier: MIT
// tavrin_clog and tavrin_clog_n: the principal logarithm of z, the template
// of mathlib/layer_clog.h (its method, special values, flags and accuracy
// are described there). It runs the own layer's atan2 and log templates
// directly, not the configured layer's functions, so its bits are the same
// over every layer.
//
// With Google Highway both run the template compiled once per instruction
// set by foreach_target.h and chosen at the first call for the running CPU:
// the scalar function on a vector of equal lanes (as tavrin_clog does), the
// array form on whole vectors, whose lanes have the scalar bits and raise
// the scalar flags (special lanes compute at 1 + i0 and take their values
// at the end). The last elements that do not fill a vector, and arrays
// shorter than kClogScalarBelow, take the scalar function. Without Highway
// the template on the plain scalar kit, and a loop over it.
// Both compute in round to nearest whatever the caller's mode; the array
// form keeps the flags raised before the call. w may be z.
#include <complex>
#include <cstddef>

#include "fp_rules.h"
#include "tavrin_complex.h"

using complex = std::complex<double>;

#if TAVRIN_SUBR_HAVE_HWY

#ifndef HWY_NAMESPACE
// Read once, before foreach_target.h's loop re-reads this file: the scalar
// kit (the loop's passes take the targets' templates).
#include "layer_steps.h"
#endif

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "clog.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_clog.h"    // the template, for the target being compiled
#include "layer_lanes.h"   // the vector kit, for the target
#include "unary_arrays.h"  // the scalar function on equal lanes, the vectors

HWY_BEFORE_NAMESPACE();
namespace tavrin_fn {
namespace HWY_NAMESPACE {

namespace layer = tavrin_layer::HWY_NAMESPACE;
using L = layer::VectorLanes;

// The kernel on a vector of equal lanes and over whole vectors
// (unary_arrays.h).
complex ClogOne(complex z) {
  return on_equal_lanes(z,
                        [](L::V x, L::V y, L::V& re, L::V& im) { layer::clog<L>(x, y, re, im); });
}

size_t ClogN(size_t n, const double* z, double* w) {
  return over_vectors(n, z, w,
                      [](L::V x, L::V y, L::V& re, L::V& im) { layer::clog<L>(x, y, re, im); });
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_fn
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_fn {
HWY_EXPORT(ClogOne);
HWY_EXPORT(ClogN);

extern "C" complex tavrin_clog(complex z) {
  const tavrin::RoundToNearest nearest;
  return HWY_DYNAMIC_DISPATCH(ClogOne)(z);
}

// Below this length the scalar function, without the dispatch.
constexpr size_t kClogScalarBelow = 8;

extern "C" void tavrin_clog_n(size_t n, const complex* z, complex* w) {
  unary_array(n, z, w, kClogScalarBelow, HWY_DYNAMIC_DISPATCH(ClogN), tavrin_clog);
}
}  // namespace tavrin_fn
#endif  // HWY_ONCE

#else  // the template on the plain scalar kit, and a loop over it

#include "layer_clog.h"

extern "C" complex tavrin_clog(complex z) {
  const tavrin::RoundToNearest nearest;
  double re, im;
  tavrin_layer::scalar::clog<tavrin_layer::ScalarLanes>(z.real(), z.imag(), re, im);
  return {re, im};
}

extern "C" void tavrin_clog_n(size_t n, const complex* z, complex* w) {
  for (size_t i = 0; i < n; ++i) w[i] = tavrin_clog(z[i]);
}

#endif
