// SPDX-License-Identifier: MIT
// The own layer's exponentials over arrays (own_arrays.h): exp, cosh, sinh
// and the pair cosh, sinh, with the kit's fused multiply-add; the kernels of
// layer_steps.h in the loops of own_array_loops.h, compiled once per
// instruction set by foreach_target.h and chosen at the first call for the
// running CPU. Without Highway, loops over the scalar functions.
#include <cstddef>
#include <cstring>

#include "fp_rules.h"
#include "mathlib.h"
#include "own_arrays.h"

#if TAVRIN_SUBR_HAVE_HWY

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "own_arrays_exp.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_steps.h"      // the templates, for the target being compiled
#include "own_array_loops.h"  // the loops, for the target being compiled

HWY_BEFORE_NAMESPACE();
namespace tavrin_layer {
namespace HWY_NAMESPACE {

void ExpN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(a = b = exp<K>(v)));
}
void CoshN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(a = b = cosh<K>(v)));
}
void SinhN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(a = b = sinh<K>(v)));
}
void CoshSinhN(size_t n, const double* x, double* c, double* s) {
  over_array(n, x, c, s, TAVRIN_LAYER_STEP(cosh_sinh<K>(v, a, b)));
}

// The kit's fused multiply-add over the arrays (the instruction or its
// emulation, as the target has it), the last partial vector through copies
// padded with zeros.
void FmaN(size_t n, const double* a, const double* b, const double* c, double* r) {
  const L::D d;
  const size_t lanes = hn::Lanes(d);
  HWY_ALIGN double in[3][HWY_MAX_BYTES / sizeof(double)];
  HWY_ALIGN double out[HWY_MAX_BYTES / sizeof(double)];
  for (size_t i = 0; i < n; i += lanes) {
    const size_t count = n - i < lanes ? n - i : lanes;
    for (size_t j = 0; j < lanes; ++j) {
      in[0][j] = j < count ? a[i + j] : 0.0;
      in[1][j] = j < count ? b[i + j] : 0.0;
      in[2][j] = j < count ? c[i + j] : 0.0;
    }
    hn::Store(L::fma(hn::Load(d, in[0]), hn::Load(d, in[1]), hn::Load(d, in[2])), d, out);
    std::memcpy(r + i, out, count * sizeof(double));
  }
}
}  // namespace HWY_NAMESPACE
}  // namespace tavrin_layer
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_layer {
HWY_EXPORT(ExpN);
HWY_EXPORT(CoshN);
HWY_EXPORT(SinhN);
HWY_EXPORT(CoshSinhN);
HWY_EXPORT(FmaN);
}  // namespace tavrin_layer

TAVRIN_LAYER_ARRAY(tavrin_layer_exp_n, ExpN)
TAVRIN_LAYER_ARRAY(tavrin_layer_cosh_n, CoshN)
TAVRIN_LAYER_ARRAY(tavrin_layer_sinh_n, SinhN)
extern "C" void tavrin_layer_cosh_sinh_n(size_t n, const double* x, double* c, double* s) {
  using namespace tavrin_layer;
  if (n != 0) HWY_DYNAMIC_DISPATCH(CoshSinhN)(n, x, c, s);
}
extern "C" void tavrin_layer_fma_n(size_t n, const double* a, const double* b, const double* c,
                                   double* r) {
  using namespace tavrin_layer;
  if (n != 0) HWY_DYNAMIC_DISPATCH(FmaN)(n, a, b, c, r);
}
#endif  // HWY_ONCE

#else  // without Highway: the scalar functions element by element

#include "own_array_loops.h"

TAVRIN_LAYER_LOOP(tavrin_layer_exp_n, _exp)
TAVRIN_LAYER_LOOP(tavrin_layer_cosh_n, _cosh)
TAVRIN_LAYER_LOOP(tavrin_layer_sinh_n, _sinh)
extern "C" void tavrin_layer_cosh_sinh_n(size_t n, const double* x, double* c, double* s) {
  for (size_t i = 0; i < n; ++i) {
    const double v = x[i];
    c[i] = _cosh(v);
    s[i] = _sinh(v);
  }
}
extern "C" void tavrin_layer_fma_n(size_t n, const double* a, const double* b, const double* c,
                                   double* r) {
  for (size_t i = 0; i < n; ++i) r[i] = tavrin_layer_fma(a[i], b[i], c[i]);
}

#endif  // TAVRIN_SUBR_HAVE_HWY
