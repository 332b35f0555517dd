// SPDX-License-Identifier: MIT
// What the functions of one complex argument with a complex result share
// (tavrin_csqrt, tavrin_clog): the scalar function on a vector of equal
// lanes, the array form on whole vectors of the interleaved parts, and the
// entry point that takes the scalar function for the rest. A kernel is
// kernel(x, y, re, im) on the vector kit's V, written once as a template
// over the lane kit (mathlib/layer_*.h).
//
// The first part (the entry point) is read once; the second, inside
// foreach_target.h's loop after layer_lanes.h, once per target.
#ifndef TAVRIN_UNARY_ARRAYS_H
#define TAVRIN_UNARY_ARRAYS_H

#include <complex>
#include <cstddef>

#include "fp_rules.h"

namespace tavrin_fn {

// w[i] = one(z[i]) for i < n: the first elements through many(n, z, w) on
// the doubles of the parts (it returns how many it computed) where n is at
// least scalar_below, in round to nearest; the rest, and shorter arrays
// (which cost less there than the dispatch), through one.
template <class Many>
inline void unary_array(size_t n, const std::complex<double>* z, std::complex<double>* w,
                        size_t scalar_below, Many many,
                        std::complex<double> (*one)(std::complex<double>)) {
  size_t done = 0;
  if (n >= scalar_below) {
    const tavrin::RoundToNearest nearest;
    done = many(n, reinterpret_cast<const double*>(z), reinterpret_cast<double*>(w));
  }
  for (size_t i = done; i < n; ++i) w[i] = one(z[i]);
}

}  // namespace tavrin_fn

#endif  // TAVRIN_UNARY_ARRAYS_H

#if defined(HWY_NAMESPACE)  // after hwy/highway.h and layer_lanes.h: once per target
#if defined(TAVRIN_UNARY_ARRAYS_LANES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_UNARY_ARRAYS_LANES
#undef TAVRIN_UNARY_ARRAYS_LANES
#else
#define TAVRIN_UNARY_ARRAYS_LANES
#endif

HWY_BEFORE_NAMESPACE();
namespace tavrin_fn {
namespace HWY_NAMESPACE {

// The vector kit on a vector whose lanes all hold z: its selections are
// blends where the scalar kit's are branches, which mispredict where the
// paths (the scales, the bands) change from call to call. The same bits and
// flags.
template <class Kernel>
HWY_INLINE std::complex<double> on_equal_lanes(std::complex<double> z, Kernel kernel) {
  namespace hn = hwy::HWY_NAMESPACE;
  using L = tavrin_layer::HWY_NAMESPACE::VectorLanes;
  const L::D d;
  L::V re, im;
  kernel(hn::Set(d, z.real()), hn::Set(d, z.imag()), re, im);
  return {hn::GetLane(re), hn::GetLane(im)};
}

// The kernel over the whole vectors of the first elements (none on a target
// of one lane); returns how many it computed. z and w hold 2n doubles, real
// part first, and may be the same array (each vector is loaded before it is
// stored).
template <class Kernel>
HWY_INLINE size_t over_vectors(size_t n, const double* z, double* w, Kernel kernel) {
  namespace hn = hwy::HWY_NAMESPACE;
  using L = tavrin_layer::HWY_NAMESPACE::VectorLanes;
  const L::D d;
  const size_t lanes = hn::Lanes(d);
  if (lanes == 1) return 0;
  const size_t m = n - n % lanes;
  for (size_t i = 0; i < m; i += lanes) {
    L::V x, y, re, im;
    hn::LoadInterleaved2(d, z + 2 * i, x, y);
    kernel(x, y, re, im);
    hn::StoreInterleaved2(re, im, d, w + 2 * i);
  }
  return m;
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_fn
HWY_AFTER_NAMESPACE();

#endif
#endif
