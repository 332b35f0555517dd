// SPDX-License-Identifier: MIT
// tavrin_cis_n: w[i] = tavrin_cis(x[i]), the bits of the layer's _sincos(x[i])
// with the cosine as the real part.
//
// Over the library's own layer with Google Highway (TAVRIN_SUBR_BATCH_OWN)
// the layer's sincos template runs on whole vectors, compiled once per
// instruction set by foreach_target.h and chosen at the first call for the
// running CPU; its lanes have the scalar function's bits and raise its
// flags (special lanes compute at a harmless argument and take their values
// at the end). Each vector's cosines and sines are interleaved as they are
// stored, and the last partial vector goes through a copy padded with
// zeros, whose lanes raise nothing. Over the C library's layer, SLEEF's, or
// without Highway, a loop over tavrin_cis.
//
// Both compute in round to nearest whatever the caller's mode, and keep
// the flags raised before the call (the vectors only raise flags).
#include <complex>
#include <cstddef>

#include "fp_rules.h"
#include "tavrin_complex.h"

using complex = std::complex<double>;

#if TAVRIN_SUBR_HAVE_HWY && TAVRIN_SUBR_BATCH_OWN

#include <cstring>

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

// (Found in this directory, which comes first on the include path.)
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cis_arrays.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_lanes.h"  // the own layer's lane kit and templates, for the target

HWY_BEFORE_NAMESPACE();
namespace tavrin_fn {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
namespace layer = tavrin_layer::HWY_NAMESPACE;
using L = layer::VectorLanes;

// cos v and sin v on every lane, NaN lanes apart (nan_lanes_apart), the
// template inlined into the loop so that its constants stay in registers.
#if defined(__GNUC__)
#define TAVRIN_CIS_LAMBDA_INLINE __attribute__((always_inline))
#else
#define TAVRIN_CIS_LAMBDA_INLINE
#endif
HWY_INLINE void cis_lanes(L::V v, L::V& c, L::V& s) {
  layer::nan_lanes_apart(
      v, [](L::V u, L::V& su, L::V& cu) TAVRIN_CIS_LAMBDA_INLINE { layer::sincos<L>(u, su, cu); },
      s, c);
}

void CisN(size_t n, const double* x, double* w) {
  const L::D d;
  const size_t lanes = hn::Lanes(d);
  size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    L::V c, s;
    cis_lanes(hn::LoadU(d, x + i), c, s);
    hn::StoreInterleaved2(c, s, d, w + 2 * i);
  }
  if (i == n) return;
  HWY_ALIGN double in[HWY_MAX_BYTES / sizeof(double)] = {};
  HWY_ALIGN double out[2 * HWY_MAX_BYTES / sizeof(double)];
  std::memcpy(in, x + i, (n - i) * sizeof(double));
  L::V c, s;
  cis_lanes(hn::Load(d, in), c, s);
  hn::StoreInterleaved2(c, s, d, out);
  std::memcpy(w + 2 * i, out, 2 * (n - i) * sizeof(double));
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_fn
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_fn {
HWY_EXPORT(CisN);
}  // namespace tavrin_fn

// Below this many elements the scalar function, without the dispatch and
// the rounding mode's save and restore, which cost more there than the
// vectors save (bench_complex_batch's BM_cis_n_short, Zen 5).
constexpr size_t kCisScalarBelow = 4;

extern "C" void tavrin_cis_n(size_t n, const double* x, complex* w) {
  if (n < kCisScalarBelow) {
    for (size_t i = 0; i < n; ++i) w[i] = tavrin_cis(x[i]);
    return;
  }
  using namespace tavrin_fn;
  const tavrin::RoundToNearest nearest;
  HWY_DYNAMIC_DISPATCH(CisN)(n, x, reinterpret_cast<double*>(w));
}
#endif  // HWY_ONCE

#else  // a loop over the scalar function

extern "C" void tavrin_cis_n(size_t n, const double* x, complex* w) {
  for (size_t i = 0; i < n; ++i) w[i] = tavrin_cis(x[i]);
}

#endif
