// SPDX-License-Identifier: MIT
// tavrin_catanh, tavrin_catan and their array forms: the template of
// mathlib/layer_catanh.h (its method, special values, flags and accuracy
// are described there), catan(z) = -i catanh(iz) by the same operations. It
// calls the own layer's log1p, log and atan2 templates directly, not the
// layer chosen at build time, so its bits are the same over every layer.
//
// With Google Highway all four run the template compiled once per
// instruction set by foreach_target.h and chosen at the first call for the
// running CPU: the scalar functions on a vector of equal lanes (its
// selections are blends where the scalar kit's are branches), the array
// forms on whole vectors, whose lanes have the scalar bits and raise the
// scalar flags (every path runs on harmless values in the lanes that are
// not its own). The last elements that do not fill a vector, and arrays
// shorter than kCatanhScalarBelow, take the scalar function. Without
// Highway the template on the plain scalar kit, and a loop over it.
// All compute in round to nearest whatever the caller's mode; the array
// forms keep the flags raised before the call. w may be z.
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
#define HWY_TARGET_INCLUDE "catanh.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_catanh.h"  // the template, for the target being compiled
#include "layer_lanes.h"   // the vector kit, for the target
#include "unary_arrays.h"  // the scalar function on equal lanes, the vectors

HWY_BEFORE_NAMESPACE();
namespace tavrin_fn {
namespace HWY_NAMESPACE {

namespace layer = tavrin_layer::HWY_NAMESPACE;
using L = layer::VectorLanes;

// The kernels on a vector of equal lanes and over whole vectors
// (unary_arrays.h).
constexpr auto kCatanh = [](L::V x, L::V y, L::V& re, L::V& im) { layer::catanh<L>(x, y, re, im); };
constexpr auto kCatan = [](L::V x, L::V y, L::V& re, L::V& im) { layer::catan<L>(x, y, re, im); };

complex CatanhOne(complex z) { return on_equal_lanes(z, kCatanh); }
complex CatanOne(complex z) { return on_equal_lanes(z, kCatan); }
size_t CatanhN(size_t n, const double* z, double* w) { return over_vectors(n, z, w, kCatanh); }
size_t CatanN(size_t n, const double* z, double* w) { return over_vectors(n, z, w, kCatan); }

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_fn
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_fn {
HWY_EXPORT(CatanhOne);
HWY_EXPORT(CatanOne);
HWY_EXPORT(CatanhN);
HWY_EXPORT(CatanN);

extern "C" complex tavrin_catanh(complex z) {
  const tavrin::RoundToNearest nearest;
  return HWY_DYNAMIC_DISPATCH(CatanhOne)(z);
}

extern "C" complex tavrin_catan(complex z) {
  const tavrin::RoundToNearest nearest;
  return HWY_DYNAMIC_DISPATCH(CatanOne)(z);
}

// Below this length the scalar function, without the dispatch.
constexpr size_t kCatanhScalarBelow = 8;

extern "C" void tavrin_catanh_n(size_t n, const complex* z, complex* w) {
  unary_array(n, z, w, kCatanhScalarBelow, HWY_DYNAMIC_DISPATCH(CatanhN), tavrin_catanh);
}

extern "C" void tavrin_catan_n(size_t n, const complex* z, complex* w) {
  unary_array(n, z, w, kCatanhScalarBelow, HWY_DYNAMIC_DISPATCH(CatanN), tavrin_catan);
}
}  // namespace tavrin_fn
#endif  // HWY_ONCE

#else  // the template on the plain scalar kit, and a loop over it

#include "layer_catanh.h"

extern "C" complex tavrin_catanh(complex z) {
  const tavrin::RoundToNearest nearest;
  double re, im;
  tavrin_layer::scalar::catanh<tavrin_layer::ScalarLanes>(z.real(), z.imag(), re, im);
  return {re, im};
}

extern "C" complex tavrin_catan(complex z) {
  const tavrin::RoundToNearest nearest;
  double re, im;
  tavrin_layer::scalar::catan<tavrin_layer::ScalarLanes>(z.real(), z.imag(), re, im);
  return {re, im};
}

extern "C" void tavrin_catanh_n(size_t n, const complex* z, complex* w) {
  for (size_t i = 0; i < n; ++i) w[i] = tavrin_catanh(z[i]);
}

extern "C" void tavrin_catan_n(size_t n, const complex* z, complex* w) {
  for (size_t i = 0; i < n; ++i) w[i] = tavrin_catan(z[i]);
}

#endif
