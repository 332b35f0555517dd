// SPDX-License-Identifier: MIT
// The own layer's sine and cosine over arrays (own_arrays.h): sin, cos, the
// pair sincos and the large reduction by pi/2 on its own; the kernels of
// layer_steps.h in the loops of own_array_loops.h, compiled once per
// instruction set by foreach_target.h and chosen at the first call for the
// running CPU. Without Highway, loops over the scalar functions.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "fp_rules.h"
#include "mathlib.h"
#include "own_arrays.h"
#include "reduce_large.h"

#if TAVRIN_SUBR_HAVE_HWY

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "own_arrays_trig.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_steps.h"      // the templates, for the target being compiled
#include "own_array_loops.h"  // the loops, for the target being compiled

HWY_BEFORE_NAMESPACE();
namespace tavrin_layer {
namespace HWY_NAMESPACE {

void SinN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(sincos<K>(v, a, b)));
}
void CosN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(sincos<K>(v, b, a)));
}
void SincosN(size_t n, const double* x, double* s, double* c) {
  over_array(n, x, s, c, TAVRIN_LAYER_STEP(sincos<K>(v, a, b)));
}

// The kit's reduce_large over the array, a vector at a time through a copy
// (the lanes past the end padded with 2^20), every lane with a finite |x| >=
// 2^20 taking it.
void ReduceLargeN(size_t n, const double* x, double* rh, double* rl, double* q) {
  const L::D d;
  const size_t lanes = hn::Lanes(d);
  HWY_ALIGN double in[HWY_MAX_BYTES / sizeof(double)];
  HWY_ALIGN double h[HWY_MAX_BYTES / sizeof(double)];
  HWY_ALIGN double l[HWY_MAX_BYTES / sizeof(double)];
  HWY_ALIGN double k[HWY_MAX_BYTES / sizeof(double)];
  for (size_t i = 0; i < n; i += lanes) {
    const size_t count = n - i < lanes ? n - i : lanes;
    for (size_t j = 0; j < lanes; ++j) in[j] = j < count ? x[i + j] : kMediumLimit;
    const L::V v = hn::Load(d, in);
    const L::V av = L::abs(v);
    L::V vh = L::set(0.0), vl = L::set(0.0), vq = L::set(kShifter);
    L::reduce_large(v, L::both(L::lt(av, L::set(HUGE_VAL)), L::le(L::set(kMediumLimit), av)), vh,
                    vl, vq);
    hn::Store(vh, d, h);
    hn::Store(vl, d, l);
    hn::Store(L::sub(vq, L::set(kShifter)), d, k);
    std::memcpy(rh + i, h, count * sizeof(double));
    std::memcpy(rl + i, l, count * sizeof(double));
    std::memcpy(q + i, k, count * sizeof(double));
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_layer
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_layer {
HWY_EXPORT(SinN);
HWY_EXPORT(CosN);
HWY_EXPORT(SincosN);
HWY_EXPORT(ReduceLargeN);
}  // namespace tavrin_layer

TAVRIN_LAYER_ARRAY(tavrin_layer_sin_n, SinN)
TAVRIN_LAYER_ARRAY(tavrin_layer_cos_n, CosN)
extern "C" void tavrin_layer_sincos_n(size_t n, const double* x, double* s, double* c) {
  using namespace tavrin_layer;
  if (n != 0) HWY_DYNAMIC_DISPATCH(SincosN)(n, x, s, c);
}
extern "C" void tavrin_layer_reduce_large_n(size_t n, const double* x, double* rh, double* rl,
                                            double* q) {
  using namespace tavrin_layer;
  if (n != 0) HWY_DYNAMIC_DISPATCH(ReduceLargeN)(n, x, rh, rl, q);
}
#endif  // HWY_ONCE

#else  // without Highway: the scalar functions element by element

#include "own_array_loops.h"

TAVRIN_LAYER_LOOP(tavrin_layer_sin_n, _sin)
TAVRIN_LAYER_LOOP(tavrin_layer_cos_n, _cos)
extern "C" void tavrin_layer_sincos_n(size_t n, const double* x, double* s, double* c) {
  for (size_t i = 0; i < n; ++i) {
    const double v = x[i];
    _sincos(v, s + i, c + i);
  }
}
extern "C" void tavrin_layer_reduce_large_n(size_t n, const double* x, double* rh, double* rl,
                                            double* q) {
  for (size_t i = 0; i < n; ++i) {
    const double v = x[i];
    rh[i] = rl[i] = q[i] = 0.0;
    if (std::isgreaterequal(std::fabs(v), 0x1p20) && std::islessequal(std::fabs(v), DBL_MAX)) {
      q[i] = tavrin_layer::reduce_half_pi_large(v, rh + i, rl + i);
    }
  }
}

#endif  // TAVRIN_SUBR_HAVE_HWY
