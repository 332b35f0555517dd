// SPDX-License-Identifier: MIT
// The lane kit of the own layer's templates (layer_steps.h) on a vector of
// doubles, for the target being compiled: included after hwy/highway.h
// inside the loop of foreach_target.h, like the templates, by the layer's
// array forms (own_arrays_*.cpp) and by the batch kernels over the own layer.
// Written with Highway's functions only, so that it compiles for sizeless
// vectors too; its buffers are sized by the lanes the target has.
#if defined(TAVRIN_LAYER_LANES_H) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LAYER_LANES_H
#undef TAVRIN_LAYER_LANES_H
#else
#define TAVRIN_LAYER_LANES_H
#endif

#include <cstdint>

#include "lane_arithmetic.h"  // set, add, ..., for the target
#include "layer_steps.h"      // its constants (and templates, once per target)
#include "reduce_large.h"
#include "reduce_large_lanes.h"  // the vector form of reduce_half_pi_large

HWY_BEFORE_NAMESPACE();
namespace tavrin_layer {
namespace HWY_NAMESPACE {

struct VectorLanes : LaneArithmetic {
  using DI = hwy::HWY_NAMESPACE::RebindToSigned<D>;
  using DU = hwy::HWY_NAMESPACE::RebindToUnsigned<D>;
  // Without a conversion instruction (AVX2 has none for 64-bit integers):
  // the masked bits ORed into 2^52's pattern are the double 2^52 + j, and
  // the subtraction of 2^52 is exact.
  static V low_bits(V z, std::uint64_t mask) {
    namespace hn = hwy::HWY_NAMESPACE;
    const auto j = hn::And(hn::BitCast(DU(), z), hn::Set(DU(), mask));
    const auto biased = hn::Or(j, hn::BitCast(DU(), set(kTwo52)));
    return sub(hn::BitCast(D(), biased), set(kTwo52));
  }
  static M bit(V z, std::uint64_t mask) {
    namespace hn = hwy::HWY_NAMESPACE;
    return hn::RebindMask(D(), hn::TestBit(hn::BitCast(DU(), z), hn::Set(DU(), mask)));
  }
  // table[j] for the 16 entries of the table, j the low 4 bits of z: in
  // two registers on AVX-512, else gathered. Every form reads the same
  // entry, so the bits do not depend on it. On AVX2, four registers of four
  // (four permutations and three blends per table) took 1.07 ns per element
  // of exp over [-1, 1] against 1.00 gathered (bench_layer, AMD EPYC Zen 5,
  // medians of 5, two runs).
  static V lookup(const double* table, V z) {
    namespace hn = hwy::HWY_NAMESPACE;
#if HWY_TARGET <= HWY_AVX3 && HWY_ARCH_X86
    // Two registers of eight, the fourth bit of each index choosing one.
    return V{_mm512_permutex2var_pd(hn::LoadU(D(), table).raw, hn::BitCast(DI(), z).raw,
                                    hn::LoadU(D(), table + 8).raw)};
#else
    const auto j = hn::And(hn::BitCast(DI(), z), hn::Set(DI(), 15));
    return hn::GatherIndex(D(), table, j);
#endif
  }
  // (k + kPow2Shifter) holds k + 1023 in its low 12 bits (k is an integer
  // in [-1022, 1023]); shifted into the exponent field, they are 2^k.
  static V pow2(V k) {
    namespace hn = hwy::HWY_NAMESPACE;
    return hn::BitCast(D(), hn::ShiftLeft<52>(hn::BitCast(DU(), add(k, set(kPow2Shifter)))));
  }
  // 2^k from z = kShifter + 16k + j, as ScalarLanes::pow2_sixteenths.
  static V pow2_sixteenths(V z) {
    namespace hn = hwy::HWY_NAMESPACE;
    const auto e = hn::ShiftLeft<52>(hn::ShiftRight<4>(hn::BitCast(DU(), z)));
    return hn::BitCast(D(), hn::Add(e, hn::Set(DU(), std::uint64_t{1023} << 52)));
  }
  // reduce_half_pi_large's bits in the lanes `large`. Method: on vectors of
  // four lanes or more, its integer algorithm in 64-bit lanes
  // (reduce_large_lanes.h): every lane at once, the words of 2/pi loaded per
  // lane, 32-bit products, and the same floating-point steps. sin over |x| =
  // 10^u, u uniform in [0, 22] (bench_layer, docs/speed.md, Zen 5, medians,
  // ns per element): 38.1 before it, 20.2 after on AVX2 (SLEEF's AVX form
  // 16.7), 35.6 and 10.9 on AVX3 (SLEEF's AVX-512F form 10.3). On vectors
  // of fewer lanes the scalar function lane by lane, which is faster there (in
  // a loop of the reduction alone, 19.4 ns a lane against 21.7 on SSE4, 21.7
  // against 22.5 on SSSE3). Both give the same bits.
  static HWY_INLINE void reduce_large(V x, M large, V& rh, V& rl, V& q) {
    namespace hn = hwy::HWY_NAMESPACE;
    const D d;
    const size_t lanes = hn::Lanes(d);
    if (lanes >= 4) {
      reduce_half_pi_large_lanes<VectorLanes>(x, large, rh, rl, q);
      return;
    }
    HWY_ALIGN double xs[HWY_MAX_BYTES / sizeof(double)];
    HWY_ALIGN double take[HWY_MAX_BYTES / sizeof(double)];
    HWY_ALIGN double h[HWY_MAX_BYTES / sizeof(double)];
    HWY_ALIGN double l[HWY_MAX_BYTES / sizeof(double)];
    HWY_ALIGN double k[HWY_MAX_BYTES / sizeof(double)];
    hn::Store(x, d, xs);
    hn::Store(hn::IfThenElseZero(large, hn::Set(d, 1.0)), d, take);
    hn::Store(rh, d, h);
    hn::Store(rl, d, l);
    hn::Store(q, d, k);
    for (size_t i = 0; i < lanes; ++i) {
      if (take[i] != 0.0) k[i] = kShifter + reduce_half_pi_large(xs[i], &h[i], &l[i]);
    }
    rh = hn::Load(d, h);
    rl = hn::Load(d, l);
    q = hn::Load(d, k);
  }
};

// f(v, outs...) for a vector whose lanes may be NaN. The kit's comparisons
// are the target's: quiet on AVX2 and AVX-512 (the _OQ predicates), but
// SSE's cmplt and cmple, Arm's fcmgt and fcmge and the portable target's <
// signal invalid for a NaN operand. There a vector with NaN lanes is
// computed with 0 in them, and they take v + 0: the NaN each of the layer's
// functions gives, quiet (invalid for a signalling NaN, as the scalar
// functions raise). One test per vector, rather than two more operations per
// comparison: with quiet comparisons in the kit, cosh over [-0.5, 0.5] took
// 8.2 us per 4096 elements on SSE4 against 5.2 (bench_layer, AMD EPYC Zen 5,
// medians of 7); this way 5.4.
template <class F, class... Out>
HWY_INLINE void nan_lanes_apart(VectorLanes::V v, F f, Out&... outs) {
#if !(HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2)
  namespace hn = hwy::HWY_NAMESPACE;
  const VectorLanes::D d;
  const auto nan = hn::IsNaN(v);
  if (!hn::AllFalse(d, nan)) {
    f(hn::IfThenZeroElse(nan, v), outs...);
    const VectorLanes::V quiet = hn::Add(v, hn::Zero(d));
    ((outs = hn::IfThenElse(nan, quiet, outs)), ...);
    return;
  }
#endif
  f(v, outs...);
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_layer
HWY_AFTER_NAMESPACE();

#endif  // TAVRIN_LAYER_LANES_H
