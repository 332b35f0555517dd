// SPDX-License-Identifier: MIT
// tavrin_cis and tavrin_cis_n: e^(ix) = cos x + i sin x of a real x, the
// bits of the layer's _sincos(x) with the cosine as the real part.
//
// Over the library's own layer with Google Highway (TAVRIN_SUBR_BATCH_OWN)
// both run the layer's sincos template, compiled once per instruction set
// by foreach_target.h and chosen at the first call for the running CPU, as
// _sincos is: the scalar function on the target's scalar kit (one indirect
// call, where _sincos through the layer would be a second one and its
// results through memory), the array form on whole vectors, whose lanes
// have the scalar bits and raise the scalar flags (special lanes compute at
// a harmless argument and take their values at the end). Each vector's
// cosines and sines are interleaved as they are stored; past the whole
// vectors, one more ends at the last element (a few elements computed
// twice), and an array shorter than a vector is loaded with zeros in the
// other lanes (whose sincos raises nothing), its results stored through a
// copy.
// Over the C library's layer, SLEEF's, or without Highway, tavrin_cis calls
// _sincos and tavrin_cis_n is a loop over tavrin_cis.
//
// Special values (the layer's): cis(+-0) = 1 +- i0; cis(+-inf) = NaN + i NaN
// with invalid; cis(NaN) = NaN + i NaN, raising nothing for a quiet NaN.
// Both compute in round to nearest whatever the caller's mode, and the
// array form keeps the flags raised before the call (the vectors only raise
// flags).
//
// Accuracy: the layer's, per part: over the own layer 0.6007 ulp for the
// sine and 0.5886 for the cosine, the worst of layer_report's ranges at 10^7
// points each (docs/layer_accuracy.md).
#include <complex>
#include <cstddef>

#include "fp_rules.h"
#include "tavrin_complex.h"

using complex = std::complex<double>;

#ifndef TAVRIN_CIS_NAN_ARGUMENT
#define TAVRIN_CIS_NAN_ARGUMENT  // once, though foreach_target.h re-reads this file
#include <cstdint>
#include <cstring>
namespace {
// Whether x is a NaN, and then w = NaN + i NaN, without the layer: SLEEF's
// sincos raises invalid for a quiet NaN, and Clang 14 at -O3 -march=native
// on Zen 5 (AVX-512) compiled the own layer's scalar sincos, inlined here,
// with a selection whose comparison signals for one. The test is on the bits (no
// floating-point comparison); x + 0 raises invalid for a signalling NaN only.
inline bool nan_argument(double x, complex& w) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  if ((bits & 0x7FFFFFFFFFFFFFFFu) <= 0x7FF0000000000000u) return false;
  const double q = x + 0.0;
  w = {q, q};
  return true;
}
}  // namespace
#endif

#if TAVRIN_SUBR_HAVE_HWY && TAVRIN_SUBR_BATCH_OWN

#ifndef HWY_NAMESPACE
// Read once, before foreach_target.h's loop re-reads this file: the scalar
// kit (the loop's passes take the targets' templates).
#include "layer_steps.h"
#endif

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

// (Found in this directory, which comes first on the include path.)
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cis.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_lanes.h"         // the vector kit and the templates, for the target
#include "layer_scalar_lanes.h"  // the scalar kit, for the target

HWY_BEFORE_NAMESPACE();
namespace tavrin_fn {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
namespace layer = tavrin_layer::HWY_NAMESPACE;
using L = layer::VectorLanes;

complex CisOne(double x) {
  double s, c;
  layer::sincos<layer::TargetScalarLanes>(x, s, c);
  return {c, s};
}

// cos v and sin v on every lane, NaN lanes apart (nan_lanes_apart), the
// template inlined into the loop so that its constants stay in registers.
// (Not under GCC's address and thread sanitizers, which take tens of
// minutes over the forced inlining of these kernels: the layer's array forms compiled
// in 44 s without it, against more than 28 minutes with it; the operations,
// their order and the bits are the same either way.)
#if defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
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
  if (n >= lanes) {
    // The last vector ends at n, over elements already stored: they are
    // stored again with the same bits (x and w do not overlap).
    const size_t last = n - lanes;
    L::V c, s;
    cis_lanes(hn::LoadU(d, x + last), c, s);
    hn::StoreInterleaved2(c, s, d, w + 2 * last);
    return;
  }
  // Fewer elements than lanes.
  HWY_ALIGN double out[2 * HWY_MAX_BYTES / sizeof(double)];
  L::V c, s;
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2
  // A masked load (lanes past n read nothing and are 0): the copy's eight
  // stores and one wide load cost a store-forwarding stall, 41 ns for 4 to
  // 7 elements on AVX3_DL against 18 (Zen 5, bench_cis).
  cis_lanes(hn::MaskedLoad(hn::FirstN(d, n), d, x), c, s);
#else
  HWY_ALIGN double in[HWY_MAX_BYTES / sizeof(double)] = {};
  for (size_t j = 0; j < n; ++j) in[j] = x[j];
  cis_lanes(hn::Load(d, in), c, s);
#endif
  hn::StoreInterleaved2(c, s, d, out);
  for (size_t j = 0; j < 2 * n; ++j) w[j] = out[j];
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_fn
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_fn {
HWY_EXPORT(CisOne);
HWY_EXPORT(CisN);
}  // namespace tavrin_fn

extern "C" complex tavrin_cis(double x) {
  using namespace tavrin_fn;
  complex w;
  if (nan_argument(x, w)) return w;
  const tavrin::RoundToNearest nearest;
  return HWY_DYNAMIC_DISPATCH(CisOne)(x);
}

// Below this many elements the scalar function, without the dispatch and
// the rounding mode's save and restore: on Zen 5 (AVX3_DL, bench_cis's
// short_batch against short_scalar, medians of 5) one element took 11.3 ns
// through the scalar function and 16.7 through a vector, two 20.5 and 16.8,
// and 3 to 7 elements one masked vector's 17.0 to 17.2 against 29.8 to 68.8.
constexpr size_t kCisScalarBelow = 2;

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

#else  // the layer's _sincos, and a loop over it

#include "mathlib.h"

extern "C" complex tavrin_cis(double x) {
  complex w;
  if (nan_argument(x, w)) return w;
  const tavrin::RoundToNearest nearest;
  double s, c;
  _sincos(x, &s, &c);
  return {c, s};
}

extern "C" void tavrin_cis_n(size_t n, const double* x, complex* w) {
  for (size_t i = 0; i < n; ++i) w[i] = tavrin_cis(x[i]);
}

#endif
