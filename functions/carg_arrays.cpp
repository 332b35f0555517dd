// SPDX-License-Identifier: MIT
// tavrin_carg_n: r[i] has the bits of tavrin_carg(z[i]), the flags it
// raises over the elements and no others (the lanes past the end are 0 + i0,
// which raise nothing), in round to nearest whatever the caller's mode.
//
// Over the library's own layer with Highway (TAVRIN_SUBR_BATCH_OWN) the
// layer's atan2 template (mathlib/layer_atan.h) runs on whole vectors,
// compiled once per instruction set and chosen at the first call for the
// running CPU; its lanes take every element's path branch-free, so the bits
// are the scalar function's on every target. Arrays below kScalarBelow
// elements take the scalar function, which costs less there than the
// dispatch. Over another layer, or without Highway, a loop over the scalar
// function.
#include <complex>
#include <cstddef>
#include <cstring>

#include "fp_rules.h"
#include "tavrin_complex.h"

using complex = std::complex<double>;

#if TAVRIN_SUBR_HAVE_HWY && TAVRIN_SUBR_BATCH_OWN

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "carg_arrays.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_atan.h"   // the template, for the target being compiled
#include "layer_lanes.h"  // the own layer's lane kit, for the target

HWY_BEFORE_NAMESPACE();
namespace tavrin_fn {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using L = tavrin_layer::HWY_NAMESPACE::VectorLanes;

// atan2(Im, Re) of the interleaved parts a vector at a time, the last
// partial vector through a copy padded with zeros.
void CargN(size_t n, const double* z, double* r) {
  const L::D d;
  const size_t lanes = hn::Lanes(d);
  size_t i = 0;
  L::V re, im;
  for (; i + lanes <= n; i += lanes) {
    hn::LoadInterleaved2(d, z + 2 * i, re, im);
    hn::StoreU(tavrin_layer::HWY_NAMESPACE::atan2<L>(im, re), d, r + i);
  }
  if (i == n) return;
  HWY_ALIGN double in[2 * HWY_MAX_BYTES / sizeof(double)] = {};
  HWY_ALIGN double out[HWY_MAX_BYTES / sizeof(double)];
  std::memcpy(in, z + 2 * i, 2 * (n - i) * sizeof(double));
  hn::LoadInterleaved2(d, in, re, im);
  hn::Store(tavrin_layer::HWY_NAMESPACE::atan2<L>(im, re), d, out);
  std::memcpy(r + i, out, (n - i) * sizeof(double));
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_fn
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_fn {
HWY_EXPORT(CargN);

// Below this many elements the scalar function, without the dispatch.
constexpr size_t kScalarBelow = 8;

extern "C" void tavrin_carg_n(size_t n, const complex* z, double* r) {
  const tavrin::RoundToNearest nearest;
  if (n < kScalarBelow) {
    for (size_t i = 0; i < n; ++i) r[i] = tavrin_carg(z[i]);
    return;
  }
  HWY_DYNAMIC_DISPATCH(CargN)(n, reinterpret_cast<const double*>(z), r);
}
}  // namespace tavrin_fn
#endif  // HWY_ONCE

#else  // over another layer, or without Highway: the scalar function

extern "C" void tavrin_carg_n(size_t n, const complex* z, double* r) {
  for (size_t i = 0; i < n; ++i) r[i] = tavrin_carg(z[i]);
}

#endif
