// SPDX-License-Identifier: MIT
// The own layer's arctangents, logarithms and hypot over arrays
// (own_arrays.h): the kernels of layer_atan.h, layer_log.h and layer_hypot.h
// in the loops of own_array_loops.h, compiled once per instruction set by
// foreach_target.h and chosen at the first call for the running CPU, each in
// round to nearest whatever the caller's mode, as the scalar functions.
// Without Highway, loops over the scalar functions.
#include <cstddef>
#include <cstring>

#include "fp_rules.h"
#include "mathlib.h"
#include "own_arrays.h"

#if TAVRIN_SUBR_HAVE_HWY

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "own_arrays_atan_log.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_atan.h"       // the arctangents, for the target being compiled
#include "layer_hypot.h"      // hypot's template, for the target being compiled
#include "layer_log.h"        // the logarithms, for the target being compiled
#include "own_array_loops.h"  // the loops, for the target being compiled

HWY_BEFORE_NAMESPACE();
namespace tavrin_layer {
namespace HWY_NAMESPACE {

void AtanN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(a = b = atan<K>(v)));
}

void HypotN(size_t n, const double* x, const double* y, double* r) {
  over_two(n, x, y, r,
           [](L::V u, L::V v) TAVRIN_LAYER_LAMBDA_INLINE { return hypot_lanes<L>(u, v); });
}

// atan2 (the kernel itself takes NaN lanes apart, by equality, quiet on
// every target).
void Atan2N(size_t n, const double* y, const double* x, double* r) {
  over_two(n, y, x, r, [](L::V u, L::V v) TAVRIN_LAYER_LAMBDA_INLINE { return atan2<L>(u, v); });
}

// The logarithms: log's padding 1 (log 1 = +0, exact), log1p's 0.
void LogN(size_t n, const double* x, double* y) {
  over_lanes(n, x, y, 1.0, [](L::V v) TAVRIN_LAYER_LAMBDA_INLINE { return log<L>(v); });
}
void Log1pN(size_t n, const double* x, double* y) {
  over_lanes(n, x, y, 0.0, [](L::V v) TAVRIN_LAYER_LAMBDA_INLINE { return log1p<L>(v); });
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_layer
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_layer {
HWY_EXPORT(AtanN);
HWY_EXPORT(HypotN);
HWY_EXPORT(Atan2N);
HWY_EXPORT(LogN);
HWY_EXPORT(Log1pN);
}  // namespace tavrin_layer

extern "C" void tavrin_layer_hypot_n(size_t n, const double* x, const double* y, double* r) {
  using namespace tavrin_layer;
  const tavrin::RoundToNearest nearest;
  if (n != 0) HWY_DYNAMIC_DISPATCH(HypotN)(n, x, y, r);
}
TAVRIN_LAYER_ARRAY_NEAREST(tavrin_layer_atan_n, AtanN)
extern "C" void tavrin_layer_atan2_n(size_t n, const double* y, const double* x, double* r) {
  using namespace tavrin_layer;
  const tavrin::RoundToNearest nearest;
  if (n != 0) HWY_DYNAMIC_DISPATCH(Atan2N)(n, y, x, r);
}
TAVRIN_LAYER_ARRAY_NEAREST(tavrin_layer_log_n, LogN)
TAVRIN_LAYER_ARRAY_NEAREST(tavrin_layer_log1p_n, Log1pN)
#endif  // HWY_ONCE

#else  // without Highway: the scalar functions element by element

#include "own_array_loops.h"

TAVRIN_LAYER_LOOP(tavrin_layer_atan_n, _atan)
TAVRIN_LAYER_LOOP(tavrin_layer_log_n, _log)
TAVRIN_LAYER_LOOP(tavrin_layer_log1p_n, _log1p)
extern "C" void tavrin_layer_hypot_n(size_t n, const double* x, const double* y, double* r) {
  for (size_t i = 0; i < n; ++i) r[i] = _hypot(x[i], y[i]);
}
extern "C" void tavrin_layer_atan2_n(size_t n, const double* y, const double* x, double* r) {
  for (size_t i = 0; i < n; ++i) {
    const double yi = y[i], xi = x[i];
    r[i] = _atan2(yi, xi);
  }
}

#endif  // TAVRIN_SUBR_HAVE_HWY
