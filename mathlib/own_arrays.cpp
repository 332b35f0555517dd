// SPDX-License-Identifier: MIT
// The own layer's vector forms over arrays (own_arrays.h): the templates of
// layer_steps.h on whole vectors (two as one where the fused operation is
// emulated), compiled once per instruction set by foreach_target.h and
// chosen at the first call for the running CPU; the last partial vector
// through a copy padded with zeros. Without Highway, loops over the scalar
// functions.
#include "own_arrays.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fp_rules.h"
#include "mathlib.h"
#include "reduce_large.h"

#if TAVRIN_SUBR_HAVE_HWY

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "own_arrays.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_atan.h"   // the arctangents, for the target being compiled
#include "layer_hypot.h"  // hypot's template, for the target being compiled
#include "layer_lanes.h"  // the lane kit, for the target being compiled
#include "layer_log.h"    // the logarithms, for the target being compiled
#include "layer_steps.h"  // the templates, for the target being compiled

HWY_BEFORE_NAMESPACE();
namespace tavrin_layer {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using L = VectorLanes;

// Each function's vector form inlined into its loop, so that the loop keeps
// what it can of the kernels' constants in registers rather than calling
// the form per vector (its arguments and results through memory).
// (Not under GCC's address and thread sanitizers, which take tens of
// minutes over the forced inlining of these kernels: own_arrays.cpp compiled
// in 44 s without it, against more than 28 minutes with it; the operations,
// their order and the bits are the same either way.)
#if defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define TAVRIN_LAYER_LAMBDA_INLINE __attribute__((always_inline))
#else
#define TAVRIN_LAYER_LAMBDA_INLINE
#endif

// Two vectors as one kit: every operation on both halves, a mask test
// (any, all) on the union of their lanes. A kernel run on the pair is the
// kernel on a vector of twice the lanes: the two chains of dependent
// operations are interleaved, which the out-of-order core overlaps where a
// vector's chain sets the time (the fused operation's emulation, some 30
// dependent operations each). A path that the union takes for lanes that
// would not have taken it gives them the same bits (layer_steps.h, fused.h),
// so the bits are those of each vector alone.
template <class K>
struct PairLanes {
  struct V {
    typename K::V lo, hi;
  };
  struct M {
    typename K::M lo, hi;
  };
  static constexpr bool kFusedInstruction = K::kFusedInstruction;
  static V set(double c) {
    const typename K::V v = K::set(c);
    return {v, v};
  }
  static V add(V a, V b) { return {K::add(a.lo, b.lo), K::add(a.hi, b.hi)}; }
  static V sub(V a, V b) { return {K::sub(a.lo, b.lo), K::sub(a.hi, b.hi)}; }
  static V mul(V a, V b) { return {K::mul(a.lo, b.lo), K::mul(a.hi, b.hi)}; }
  static V div(V a, V b) { return {K::div(a.lo, b.lo), K::div(a.hi, b.hi)}; }
  static V sqrt(V a) { return {K::sqrt(a.lo), K::sqrt(a.hi)}; }
  static V abs(V a) { return {K::abs(a.lo), K::abs(a.hi)}; }
  static V neg(V a) { return {K::neg(a.lo), K::neg(a.hi)}; }
  static V copysign(V m, V s) { return {K::copysign(m.lo, s.lo), K::copysign(m.hi, s.hi)}; }
  static M lt(V a, V b) { return {K::lt(a.lo, b.lo), K::lt(a.hi, b.hi)}; }
  static M le(V a, V b) { return {K::le(a.lo, b.lo), K::le(a.hi, b.hi)}; }
  static M gt(V a, V b) { return {K::gt(a.lo, b.lo), K::gt(a.hi, b.hi)}; }
  static M ge(V a, V b) { return {K::ge(a.lo, b.lo), K::ge(a.hi, b.hi)}; }
  static M eq(V a, V b) { return {K::eq(a.lo, b.lo), K::eq(a.hi, b.hi)}; }
  static M ne(V a, V b) { return {K::ne(a.lo, b.lo), K::ne(a.hi, b.hi)}; }
  static M both(M m, M n) { return {K::both(m.lo, n.lo), K::both(m.hi, n.hi)}; }
  static M either(M m, M n) { return {K::either(m.lo, n.lo), K::either(m.hi, n.hi)}; }
  static V select(M m, V a, V b) {
    return {K::select(m.lo, a.lo, b.lo), K::select(m.hi, a.hi, b.hi)};
  }
  // One test of the union, not one per half.
  static bool any(M m) { return K::any(K::either(m.lo, m.hi)); }
  static bool all(M m) { return K::all(K::both(m.lo, m.hi)); }
  static V odd_toward(V t, V e) { return {K::odd_toward(t.lo, e.lo), K::odd_toward(t.hi, e.hi)}; }
  static M short_significand(V v) {
    return {K::short_significand(v.lo), K::short_significand(v.hi)};
  }
  static V fma(V a, V b, V c) {
    if constexpr (kFusedInstruction) {
      return {K::fma(a.lo, b.lo, c.lo), K::fma(a.hi, b.hi, c.hi)};
    } else {
      // The emulation on the pair, its two chains interleaved.
      return tavrin_fused::HWY_NAMESPACE::emulated_fma<PairLanes>(a, b, c);
    }
  }
  static V low_bits(V z, std::uint64_t mask) {
    return {K::low_bits(z.lo, mask), K::low_bits(z.hi, mask)};
  }
  static M bit(V z, std::uint64_t mask) { return {K::bit(z.lo, mask), K::bit(z.hi, mask)}; }
  static V lookup(const double* table, V z) {
    return {K::lookup(table, z.lo), K::lookup(table, z.hi)};
  }
  static V pow2(V k) { return {K::pow2(k.lo), K::pow2(k.hi)}; }
  static V pow2_sixteenths(V z) { return {K::pow2_sixteenths(z.lo), K::pow2_sixteenths(z.hi)}; }
  static void reduce_large(V x, M large, V& rh, V& rl, V& q) {
    if (K::any(large.lo)) K::reduce_large(x.lo, large.lo, rh.lo, rl.lo, q.lo);
    if (K::any(large.hi)) K::reduce_large(x.hi, large.hi, rh.hi, rl.hi, q.hi);
  }
};

// Two vectors a step where the fused operation is emulated, whose chains set
// the time (4 were no faster on SSE4); with the instruction one, as pairs
// made the AVX2 kernels slower (docs/speed.md). Sizeless vectors, which a
// struct cannot hold, all have the instruction.
constexpr bool kPairs = !L::kFusedInstruction;

// f(kit, v, outs...) over the array's pairs of vectors from the start, as
// one PairLanes where neither vector has a NaN lane, else each through
// nan_lanes_apart with `one`; returns the doubles done. The inputs of a
// step are loaded before its outputs are stored.
template <class K, class F, class One>
HWY_INLINE size_t over_pairs(size_t n, const double* x, double* y, double* z, F f, One one) {
  using P = PairLanes<K>;
  const typename K::D d;
  const size_t lanes = hn::Lanes(d);
  size_t i = 0;
  for (; i + 2 * lanes <= n; i += 2 * lanes) {
    const typename P::V v = {hn::LoadU(d, x + i), hn::LoadU(d, x + i + lanes)};
    typename P::V a, b;
    if (hn::AllFalse(d, hn::Or(hn::IsNaN(v.lo), hn::IsNaN(v.hi)))) {
      f(P(), v, a, b);
    } else {
      nan_lanes_apart(v.lo, one, a.lo, b.lo);
      nan_lanes_apart(v.hi, one, a.hi, b.hi);
    }
    hn::StoreU(a.lo, d, y + i);
    hn::StoreU(a.hi, d, y + i + lanes);
    if (z != nullptr) {
      hn::StoreU(b.lo, d, z + i);
      hn::StoreU(b.hi, d, z + i + lanes);
    }
  }
  return i;
}

// f(kit, v, outs...) over the array, NaN lanes apart (nan_lanes_apart): in
// pairs of vectors where kPairs, then a vector at a time, the last partial
// one through a copy padded with zeros.
template <class F>
HWY_INLINE void over_array(size_t n, const double* x, double* y, double* z, F f) {
  const L::D d;
  const size_t lanes = hn::Lanes(d);
  const auto one = [&f](L::V v, L::V& a, L::V& b) TAVRIN_LAYER_LAMBDA_INLINE { f(L(), v, a, b); };
  size_t i = 0;
  if constexpr (kPairs) i = over_pairs<L>(n, x, y, z, f, one);
  for (; i + lanes <= n; i += lanes) {
    L::V a, b;
    nan_lanes_apart(hn::LoadU(d, x + i), one, a, b);
    hn::StoreU(a, d, y + i);
    if (z != nullptr) hn::StoreU(b, d, z + i);
  }
  if (i == n) return;
  HWY_ALIGN double in[HWY_MAX_BYTES / sizeof(double)] = {};
  HWY_ALIGN double out_a[HWY_MAX_BYTES / sizeof(double)];
  HWY_ALIGN double out_b[HWY_MAX_BYTES / sizeof(double)];
  std::memcpy(in, x + i, (n - i) * sizeof(double));
  L::V a, b;
  nan_lanes_apart(hn::Load(d, in), one, a, b);
  hn::Store(a, d, out_a);
  hn::Store(b, d, out_b);
  std::memcpy(y + i, out_a, (n - i) * sizeof(double));
  if (z != nullptr) std::memcpy(z + i, out_b, (n - i) * sizeof(double));
}

// Each function once, for a vector and for a pair (the kit K).
#define TAVRIN_LAYER_STEP(...)                                        \
  [](auto kit, auto v, auto& a, auto& b) TAVRIN_LAYER_LAMBDA_INLINE { \
    using K = decltype(kit);                                          \
    __VA_ARGS__;                                                      \
  }

void ExpN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(a = b = exp<K>(v)));
}
void CoshN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(a = b = cosh<K>(v)));
}
void SinhN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(a = b = sinh<K>(v)));
}
void SinN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(sincos<K>(v, a, b)));
}
void CosN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(sincos<K>(v, b, a)));
}
void SincosN(size_t n, const double* x, double* s, double* c) {
  over_array(n, x, s, c, TAVRIN_LAYER_STEP(sincos<K>(v, a, b)));
}
void CoshSinhN(size_t n, const double* x, double* c, double* s) {
  over_array(n, x, c, s, TAVRIN_LAYER_STEP(cosh_sinh<K>(v, a, b)));
}
void AtanN(size_t n, const double* x, double* y) {
  over_array(n, x, y, nullptr, TAVRIN_LAYER_STEP(a = b = atan<K>(v)));
}
#undef TAVRIN_LAYER_STEP

// f(a, b) over the arrays into r in whole vectors, the last partial one
// through copies padded with zeros (hypot(0, 0) and atan2(0, 0) raise
// nothing).
template <class F>
HWY_INLINE void over_two(size_t n, const double* a, const double* b, double* r, F f) {
  const L::D d;
  const size_t lanes = hn::Lanes(d);
  size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    hn::StoreU(f(hn::LoadU(d, a + i), hn::LoadU(d, b + i)), d, r + i);
  }
  if (i == n) return;
  HWY_ALIGN double in_a[HWY_MAX_BYTES / sizeof(double)] = {};
  HWY_ALIGN double in_b[HWY_MAX_BYTES / sizeof(double)] = {};
  HWY_ALIGN double out[HWY_MAX_BYTES / sizeof(double)];
  std::memcpy(in_a, a + i, (n - i) * sizeof(double));
  std::memcpy(in_b, b + i, (n - i) * sizeof(double));
  hn::Store(f(hn::Load(d, in_a), hn::Load(d, in_b)), d, out);
  std::memcpy(r + i, out, (n - i) * sizeof(double));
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

// f over the array in whole vectors, for a kernel that takes its NaN lanes
// apart itself (by equality, quiet on every target: a NaN lane must reach
// it, not a 0 in its place); the last partial vector through a copy padded
// with `pad`, an argument whose value raises no flag.
template <class F>
HWY_INLINE void over_lanes(size_t n, const double* x, double* y, double pad, F f) {
  const L::D d;
  const size_t lanes = hn::Lanes(d);
  size_t i = 0;
  for (; i + lanes <= n; i += lanes) hn::StoreU(f(hn::LoadU(d, x + i)), d, y + i);
  if (i == n) return;
  HWY_ALIGN double in[HWY_MAX_BYTES / sizeof(double)];
  HWY_ALIGN double out[HWY_MAX_BYTES / sizeof(double)];
  hn::Store(hn::Set(d, pad), d, in);
  std::memcpy(in, x + i, (n - i) * sizeof(double));
  hn::Store(f(hn::Load(d, in)), d, out);
  std::memcpy(y + i, out, (n - i) * sizeof(double));
}

// The logarithms: log's padding 1 (log 1 = +0, exact), log1p's 0.
void LogN(size_t n, const double* x, double* y) {
  over_lanes(n, x, y, 1.0, [](L::V v) TAVRIN_LAYER_LAMBDA_INLINE { return log<L>(v); });
}
void Log1pN(size_t n, const double* x, double* y) {
  over_lanes(n, x, y, 0.0, [](L::V v) TAVRIN_LAYER_LAMBDA_INLINE { return log1p<L>(v); });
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
HWY_EXPORT(SinN);
HWY_EXPORT(CosN);
HWY_EXPORT(SincosN);
HWY_EXPORT(CoshSinhN);
HWY_EXPORT(ReduceLargeN);
HWY_EXPORT(FmaN);
HWY_EXPORT(HypotN);
HWY_EXPORT(AtanN);
HWY_EXPORT(Atan2N);
HWY_EXPORT(LogN);
HWY_EXPORT(Log1pN);
}  // namespace tavrin_layer

#define TAVRIN_LAYER_ARRAY(name, kernel)                       \
  extern "C" void name(size_t n, const double* x, double* y) { \
    using namespace tavrin_layer;                              \
    if (n != 0) HWY_DYNAMIC_DISPATCH(kernel)(n, x, y);         \
  }
TAVRIN_LAYER_ARRAY(tavrin_layer_exp_n, ExpN)
TAVRIN_LAYER_ARRAY(tavrin_layer_cosh_n, CoshN)
TAVRIN_LAYER_ARRAY(tavrin_layer_sinh_n, SinhN)
TAVRIN_LAYER_ARRAY(tavrin_layer_sin_n, SinN)
TAVRIN_LAYER_ARRAY(tavrin_layer_cos_n, CosN)
extern "C" void tavrin_layer_sincos_n(size_t n, const double* x, double* s, double* c) {
  using namespace tavrin_layer;
  if (n != 0) HWY_DYNAMIC_DISPATCH(SincosN)(n, x, s, c);
}
extern "C" void tavrin_layer_cosh_sinh_n(size_t n, const double* x, double* c, double* s) {
  using namespace tavrin_layer;
  if (n != 0) HWY_DYNAMIC_DISPATCH(CoshSinhN)(n, x, c, s);
}
extern "C" void tavrin_layer_reduce_large_n(size_t n, const double* x, double* rh, double* rl,
                                            double* q) {
  using namespace tavrin_layer;
  if (n != 0) HWY_DYNAMIC_DISPATCH(ReduceLargeN)(n, x, rh, rl, q);
}
extern "C" void tavrin_layer_fma_n(size_t n, const double* a, const double* b, const double* c,
                                   double* r) {
  using namespace tavrin_layer;
  if (n != 0) HWY_DYNAMIC_DISPATCH(FmaN)(n, a, b, c, r);
}
extern "C" void tavrin_layer_hypot_n(size_t n, const double* x, const double* y, double* r) {
  using namespace tavrin_layer;
  const tavrin::RoundToNearest nearest;
  if (n != 0) HWY_DYNAMIC_DISPATCH(HypotN)(n, x, y, r);
}
// The arctangents in round to nearest whatever the caller's mode, as the
// scalar functions.
extern "C" void tavrin_layer_atan_n(size_t n, const double* x, double* y) {
  using namespace tavrin_layer;
  const tavrin::RoundToNearest nearest;
  if (n != 0) HWY_DYNAMIC_DISPATCH(AtanN)(n, x, y);
}
extern "C" void tavrin_layer_atan2_n(size_t n, const double* y, const double* x, double* r) {
  using namespace tavrin_layer;
  const tavrin::RoundToNearest nearest;
  if (n != 0) HWY_DYNAMIC_DISPATCH(Atan2N)(n, y, x, r);
}
// The logarithms in round to nearest whatever the caller's mode.
extern "C" void tavrin_layer_log_n(size_t n, const double* x, double* y) {
  using namespace tavrin_layer;
  const tavrin::RoundToNearest nearest;
  if (n != 0) HWY_DYNAMIC_DISPATCH(LogN)(n, x, y);
}
extern "C" void tavrin_layer_log1p_n(size_t n, const double* x, double* y) {
  using namespace tavrin_layer;
  const tavrin::RoundToNearest nearest;
  if (n != 0) HWY_DYNAMIC_DISPATCH(Log1pN)(n, x, y);
}
#endif  // HWY_ONCE

#else  // without Highway: the scalar functions element by element

#define TAVRIN_LAYER_ARRAY(name, scalar)                                 \
  extern "C" void name(size_t n, const double* x, double* y) {           \
    for (size_t i = 0; i < n; ++i) y[i] = scalar(x[i]); /* x[i] first */ \
  }
TAVRIN_LAYER_ARRAY(tavrin_layer_exp_n, _exp)
TAVRIN_LAYER_ARRAY(tavrin_layer_cosh_n, _cosh)
TAVRIN_LAYER_ARRAY(tavrin_layer_sinh_n, _sinh)
TAVRIN_LAYER_ARRAY(tavrin_layer_sin_n, _sin)
TAVRIN_LAYER_ARRAY(tavrin_layer_cos_n, _cos)
extern "C" void tavrin_layer_sincos_n(size_t n, const double* x, double* s, double* c) {
  for (size_t i = 0; i < n; ++i) {
    const double v = x[i];
    _sincos(v, s + i, c + i);
  }
}
extern "C" void tavrin_layer_cosh_sinh_n(size_t n, const double* x, double* c, double* s) {
  for (size_t i = 0; i < n; ++i) {
    const double v = x[i];
    c[i] = _cosh(v);
    s[i] = _sinh(v);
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

extern "C" void tavrin_layer_fma_n(size_t n, const double* a, const double* b, const double* c,
                                   double* r) {
  for (size_t i = 0; i < n; ++i) r[i] = tavrin_layer_fma(a[i], b[i], c[i]);
}

extern "C" void tavrin_layer_hypot_n(size_t n, const double* x, const double* y, double* r) {
  for (size_t i = 0; i < n; ++i) r[i] = _hypot(x[i], y[i]);
}
TAVRIN_LAYER_ARRAY(tavrin_layer_atan_n, _atan)
TAVRIN_LAYER_ARRAY(tavrin_layer_log_n, _log)
TAVRIN_LAYER_ARRAY(tavrin_layer_log1p_n, _log1p)
extern "C" void tavrin_layer_atan2_n(size_t n, const double* y, const double* x, double* r) {
  for (size_t i = 0; i < n; ++i) {
    const double yi = y[i], xi = x[i];
    r[i] = _atan2(yi, xi);
  }
}

#endif  // TAVRIN_SUBR_HAVE_HWY
