// SPDX-License-Identifier: MIT
// tavrin_cabs_n: |z[i]| = _hypot(re, im) over an array. Over the library's
// own layer (TAVRIN_SUBR_BATCH_OWN) with Highway, the layer's hypot template
// (mathlib/layer_hypot.h) on whole vectors, compiled once per instruction
// set and chosen for the running CPU at the first call, so that every target
// gives _hypot's bits and flags; the parts are deinterleaved on loading. The
// last elements that do not fill a vector, and arrays shorter than
// kScalarBelow, take tavrin_cabs. Over the C library's layer, SLEEF's, or
// without Highway, a loop over tavrin_cabs.
#include <complex>
#include <cstddef>

#include "fp_rules.h"
#include "tavrin_complex.h"

using complex = std::complex<double>;

#if TAVRIN_SUBR_HAVE_HWY && TAVRIN_SUBR_BATCH_OWN

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cabs_arrays.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_hypot.h"  // hypot's template, for the target being compiled
#include "layer_lanes.h"  // the own layer's lane kit, for the target

HWY_BEFORE_NAMESPACE();
namespace tavrin_fn {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using L = tavrin_layer::HWY_NAMESPACE::VectorLanes;

// |z| over the whole vectors of the first elements (none on a target of
// one lane, whose vectors would only add the loads' shuffles to the scalar
// function's work); returns how many it computed. z holds 2n doubles, real
// part first.
size_t CabsN(size_t n, const double* z, double* r) {
  const L::D d;
  const size_t lanes = hn::Lanes(d);
  if (lanes == 1) return 0;
  const size_t m = n - n % lanes;
  for (size_t i = 0; i < m; i += lanes) {
    L::V re, im;
    hn::LoadInterleaved2(d, z + 2 * i, re, im);
    hn::StoreU(tavrin_layer::HWY_NAMESPACE::hypot_lanes<L>(re, im), d, r + i);
  }
  return m;
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_fn
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_fn {
HWY_EXPORT(CabsN);

// Below this length the scalar function without the dispatch.
constexpr size_t kScalarBelow = 8;

extern "C" void tavrin_cabs_n(size_t n, const complex* z, double* r) {
  size_t done = 0;
  if (n >= kScalarBelow) {
    const tavrin::RoundToNearest nearest;
    done = HWY_DYNAMIC_DISPATCH(CabsN)(n, reinterpret_cast<const double*>(z), r);
  }
  for (size_t i = done; i < n; ++i) r[i] = tavrin_cabs(z[i]);
}
}  // namespace tavrin_fn
#endif  // HWY_ONCE

#else  // the scalar function element by element

extern "C" void tavrin_cabs_n(size_t n, const complex* z, double* r) {
  for (size_t i = 0; i < n; ++i) r[i] = tavrin_cabs(z[i]);
}

#endif
