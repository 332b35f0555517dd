// SPDX-License-Identifier: MIT
// The loops of the own layer's vector forms over arrays (own_arrays_*.cpp):
// a kernel of layer_steps.h on whole vectors (two as one where the fused
// operation is emulated), the last partial vector through a copy padded with
// zeros or with a value that raises no flag. Included after hwy/highway.h,
// once per target by foreach_target.h, as the kernels' headers are.
#ifndef TAVRIN_OWN_ARRAY_LOOPS_H
#define TAVRIN_OWN_ARRAY_LOOPS_H

#include <cstddef>
#include <cstring>

#include "fp_rules.h"  // no contraction, exceptions as written, in whatever includes it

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
#if defined(__GNUC__)
#define TAVRIN_LAYER_LAMBDA_NOINLINE __attribute__((noinline))
#else
#define TAVRIN_LAYER_LAMBDA_NOINLINE
#endif

// Each function once, for a vector and for a pair (the kit K).
#define TAVRIN_LAYER_STEP(...)                                        \
  [](auto kit, auto v, auto& a, auto& b) TAVRIN_LAYER_LAMBDA_INLINE { \
    using K = decltype(kit);                                          \
    __VA_ARGS__;                                                      \
  }

// An array form of one input and one output: the kernel chosen for the
// running CPU (with Highway), or the scalar function element by element.
#define TAVRIN_LAYER_ARRAY(name, kernel)                       \
  extern "C" void name(size_t n, const double* x, double* y) { \
    using namespace tavrin_layer;                              \
    if (n != 0) HWY_DYNAMIC_DISPATCH(kernel)(n, x, y);         \
  }
// The same in round to nearest whatever the caller's mode (fp_rules.h), as
// the scalar functions compute.
#define TAVRIN_LAYER_ARRAY_NEAREST(name, kernel)               \
  extern "C" void name(size_t n, const double* x, double* y) { \
    using namespace tavrin_layer;                              \
    const tavrin::RoundToNearest nearest;                      \
    if (n != 0) HWY_DYNAMIC_DISPATCH(kernel)(n, x, y);         \
  }
#define TAVRIN_LAYER_LOOP(name, scalar)                                  \
  extern "C" void name(size_t n, const double* x, double* y) {           \
    for (size_t i = 0; i < n; ++i) y[i] = scalar(x[i]); /* x[i] first */ \
  }

#endif  // TAVRIN_OWN_ARRAY_LOOPS_H

// ---- the loops, once per instruction set --------------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_OWN_ARRAY_LOOPS) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_OWN_ARRAY_LOOPS
#undef TAVRIN_OWN_ARRAY_LOOPS
#else
#define TAVRIN_OWN_ARRAY_LOOPS
#endif

#include "layer_lanes.h"  // the lane kit, for the same target
#include "layer_steps.h"  // nan_lanes_apart, for the same target

HWY_BEFORE_NAMESPACE();
namespace tavrin_layer {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using L = VectorLanes;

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
  // The kernel inlined where it runs on most of the array, and once out of
  // line for the rest (the vectors with NaN lanes, the tail, the vectors
  // left after the pairs): inlined at every call, it was compiled up to nine
  // times per target, most of the build's time, for no gain in speed.
  const auto one = [&f](L::V v, L::V& a, L::V& b) TAVRIN_LAYER_LAMBDA_INLINE { f(L(), v, a, b); };
  const auto rest = [&f](L::V v, L::V& a, L::V& b)
                        TAVRIN_LAYER_LAMBDA_NOINLINE { f(L(), v, a, b); };
  size_t i = 0;
  if constexpr (kPairs) i = over_pairs<L>(n, x, y, z, f, rest);
  for (; i + lanes <= n; i += lanes) {
    L::V a, b;
    if constexpr (kPairs) {
      nan_lanes_apart(hn::LoadU(d, x + i), rest, a, b);
    } else {
      nan_lanes_apart(hn::LoadU(d, x + i), one, a, b);
    }
    hn::StoreU(a, d, y + i);
    if (z != nullptr) hn::StoreU(b, d, z + i);
  }
  if (i == n) return;
  HWY_ALIGN double in[HWY_MAX_BYTES / sizeof(double)] = {};
  HWY_ALIGN double out_a[HWY_MAX_BYTES / sizeof(double)];
  HWY_ALIGN double out_b[HWY_MAX_BYTES / sizeof(double)];
  std::memcpy(in, x + i, (n - i) * sizeof(double));
  L::V a, b;
  nan_lanes_apart(hn::Load(d, in), rest, a, b);
  hn::Store(a, d, out_a);
  hn::Store(b, d, out_b);
  std::memcpy(y + i, out_a, (n - i) * sizeof(double));
  if (z != nullptr) std::memcpy(z + i, out_b, (n - i) * sizeof(double));
}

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

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_layer
HWY_AFTER_NAMESPACE();

#endif  // once per target
#endif  // HWY_NAMESPACE
