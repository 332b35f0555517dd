// SPDX-License-Identifier: MIT
// The arithmetic every lane kit on a vector of doubles gives, for the target
// being compiled: each operation the templates write as a function (sizeless
// vectors have no operators) is one of Highway's. The own layer's kit
// (layer_lanes.h) and the batch kernels' (complex/batch_blocks.h) add their
// own to it. Included after hwy/highway.h, inside the loop of
// foreach_target.h.
#if defined(TAVRIN_LANE_ARITHMETIC_H) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LANE_ARITHMETIC_H
#undef TAVRIN_LANE_ARITHMETIC_H
#else
#define TAVRIN_LANE_ARITHMETIC_H
#endif

#include "fused.h"  // emulated_fma, for the target

HWY_BEFORE_NAMESPACE();
namespace tavrin_layer {
namespace HWY_NAMESPACE {

struct LaneArithmetic {
  using D = hwy::HWY_NAMESPACE::ScalableTag<double>;
  using V = hwy::HWY_NAMESPACE::Vec<D>;
  using M = hwy::HWY_NAMESPACE::Mask<D>;
  static V set(double c) { return hwy::HWY_NAMESPACE::Set(D(), c); }
  static V add(V a, V b) { return hwy::HWY_NAMESPACE::Add(a, b); }
  static V sub(V a, V b) { return hwy::HWY_NAMESPACE::Sub(a, b); }
  static V mul(V a, V b) { return hwy::HWY_NAMESPACE::Mul(a, b); }
  static V div(V a, V b) { return hwy::HWY_NAMESPACE::Div(a, b); }
  static M lt(V a, V b) { return hwy::HWY_NAMESPACE::Lt(a, b); }
  static M le(V a, V b) { return hwy::HWY_NAMESPACE::Le(a, b); }
  static M gt(V a, V b) { return hwy::HWY_NAMESPACE::Gt(a, b); }
  static M ge(V a, V b) { return hwy::HWY_NAMESPACE::Ge(a, b); }
  static M eq(V a, V b) { return hwy::HWY_NAMESPACE::Eq(a, b); }
  static M ne(V a, V b) { return hwy::HWY_NAMESPACE::Ne(a, b); }
  static M both(M m, M n) { return hwy::HWY_NAMESPACE::And(m, n); }
  static M either(M m, M n) { return hwy::HWY_NAMESPACE::Or(m, n); }
  static V select(M m, V a, V b) { return hwy::HWY_NAMESPACE::IfThenElse(m, a, b); }
  static V abs(V v) { return hwy::HWY_NAMESPACE::Abs(v); }
  static V sqrt(V v) { return hwy::HWY_NAMESPACE::Sqrt(v); }
  static V neg(V v) { return hwy::HWY_NAMESPACE::Neg(v); }
  static V copysign(V magnitude, V sign) { return hwy::HWY_NAMESPACE::CopySign(magnitude, sign); }
  static bool any(M m) { return !hwy::HWY_NAMESPACE::AllFalse(D(), m); }
  static bool all(M m) { return hwy::HWY_NAMESPACE::AllTrue(D(), m); }
  // Where t's significand is even and e is not zero, the double next to t
  // toward t + e (the step of rounding to odd; t is not zero there): with s
  // = 1 where e is not zero, the pattern u - s where e points toward zero
  // (u and e of opposite signs), else u, then its last bit set; an odd u
  // stays as it is either way.
  static V odd_toward(V t, V e) {
    namespace hn = hwy::HWY_NAMESPACE;
    using DI = hn::RebindToSigned<D>;
    const DI di;
    const auto u = hn::BitCast(di, t);
    const auto s =
        hn::And(hn::BitCast(di, hn::VecFromMask(D(), hn::Ne(e, hn::Zero(D())))), hn::Set(di, 1));
    const auto toward_zero =
        hn::VecFromMask(di, hn::Lt(hn::Xor(u, hn::BitCast(di, e)), hn::Zero(di)));
    return hn::BitCast(D(), hn::Or(hn::Sub(u, hn::And(toward_zero, s)), s));
  }
  // Where all but the first two bits of v's significand field are zero: v
  // is 1, 1.25, 1.5 or 1.75 times a power of two, or a zero.
  static M short_significand(V v) {
    namespace hn = hwy::HWY_NAMESPACE;
    using DI = hn::RebindToSigned<D>;
    const DI di;
    const auto field = hn::And(hn::BitCast(di, v), hn::Set(di, 0x0003FFFFFFFFFFFF));
    return hn::RebindMask(D(), hn::Eq(field, hn::Zero(di)));
  }
  // a*b + c rounded once: the instruction where the target has it, else the
  // emulation (fused.h), which gives its bits on the operands named there.
  static constexpr bool kFusedInstruction = HWY_NATIVE_FMA != 0;
  static V fma(V a, V b, V c) {
#if HWY_NATIVE_FMA
    return hwy::HWY_NAMESPACE::MulAdd(a, b, c);
#else
    return tavrin_fused::HWY_NAMESPACE::emulated_fma<LaneArithmetic>(a, b, c);
#endif
  }
};

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_layer
HWY_AFTER_NAMESPACE();

#endif  // TAVRIN_LANE_ARITHMETIC_H
