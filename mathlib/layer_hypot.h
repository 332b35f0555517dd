// SPDX-License-Identifier: MIT
// hypot(x, y) = sqrt(x^2 + y^2) of the own layer, written once as a template
// over a lane kit (layer_steps.h names the kit's operations; hypot also takes
// L::sqrt, rounded to nearest): _hypot (own.cpp, on a vector of equal
// lanes) and tavrin_layer_hypot_n over arrays (own_arrays_atan_log.cpp), each lane
// through the same operations in the same order, so every target gives the
// same bits; on one double (the scalar kit) for the builds without Highway
// and the digest.
//
// Method: a = max(|x|, |y|), b = min. Both are scaled by a power of two s
// (exact) chosen from a's magnitude, so that a'^2 stays below 2^1000 and b'^2,
// where it counts, above 2^-968: there the squares a'^2 = p1 + e1 and b'^2 =
// p2 + e2 are exact (exact_square), and their sum S = sh + sl is within
// 2^-105 of itself (sum_error for p1 + p2, the low parts added). r0 =
// sqrt(sh) rounded; the residual S - r0^2 is one fused operation plus sl,
// and r = r0 + (S - r0^2) / (2 r0) is r0 corrected once (Newton's step: its
// own error is below 2^-105 r0), rounded once, then scaled back by 1/s,
// exactly where the result is normal.
//
// Where b' < 2^-60 a', b^2/(2a) is below 2^-121 a: the result is a + b, which
// rounds to a (and is inexact where b is not zero; exactly |x| where y = +-0).
// Where the scaled-back result is subnormal (a < 2^-400 and r < 2^-222), the
// scaling back would round a second time: there r0 is first rounded to the
// subnormals, r0u = r0 2^-800, and the residual taken at r0u 2^800 (exact);
// the correction (S - r0u^2 2^1600) / (2 r0u 2^800) scaled by 2^-800 rounds
// once into the subnormals, and r0u plus it is exact (both lie on the
// subnormals' grid). So every result rounds once from an approximation
// within about 2^-50 of its last ulp.
//
// Special values (C17 F.10.4.3): hypot(+-inf, y) = +inf for every y, NaN
// too; otherwise a NaN argument gives NaN; hypot(x, +-0) = |x|; hypot(+-0,
// +-0) = +0. Flags: inexact where the computation rounds (never for hypot(x,
// +-0), nor where the squares, their sum and the root are exact, as for
// hypot(3, 4)); overflow only where the rounded result is above the largest
// double (the scaled-back product is then the one operation that overflows);
// underflow from the operations that round into the subnormals, which happen
// only where r, rounded to 53 bits, is below 2^-1022: r0u and the
// correction, both inexact there unless the result is exact. So the result
// is tiny as the CPU's own operations detect it (after rounding), even where
// it then rounds up to 2^-1022. Invalid only for a signalling NaN.
// The template's operations assume round to nearest; the callers set it.
//
// Accuracy: correctly rounded (0.5000 ulp) at every one of 10^7 random
// points in each of nine sets against MPFR at 256 bits, the vector form
// giving the same bits (tools/hypot_report.cpp, docs/layer_accuracy.md).
// The error before the last rounding is below about 2^-50 ulp, so a result
// can be misrounded only that near a midpoint between doubles.
#ifndef TAVRIN_LAYER_HYPOT_H
#define TAVRIN_LAYER_HYPOT_H

#include <cstdint>

#include "fused.h"
#include "layer_steps.h"  // TAVRIN_LAYER_BITS_ARE, TAVRIN_LAYER_INLINE, the scalar kit

namespace tavrin_layer {

// a above this takes s = 2^-600 (a' in (2^-100, 2^424)); below kHypotSmall
// s = 2^800 (a' in [2^-274, 2^400)); between them s = 1 (a'^2 <= 2^1000, and
// b' >= 2^-60 a' keeps b'^2 >= 2^-920). 0x5F30000000000000 = 2^500,
// 0x26F0000000000000 = 2^-400.
constexpr double kHypotBig = 0x1p500;
TAVRIN_LAYER_BITS_ARE(kHypotBig, 0x5F30000000000000u);
constexpr double kHypotSmall = 0x1p-400;
TAVRIN_LAYER_BITS_ARE(kHypotSmall, 0x26F0000000000000u);
// The scales and their inverses: 0x1A70000000000000 = 2^-600,
// 0x6570000000000000 = 2^600, 0x71F0000000000000 = 2^800,
// 0x0DF0000000000000 = 2^-800.
constexpr double kHypotBigScale = 0x1p-600;
TAVRIN_LAYER_BITS_ARE(kHypotBigScale, 0x1A70000000000000u);
constexpr double kHypotBigUnscale = 0x1p600;
TAVRIN_LAYER_BITS_ARE(kHypotBigUnscale, 0x6570000000000000u);
constexpr double kHypotSmallScale = 0x1p800;
TAVRIN_LAYER_BITS_ARE(kHypotSmallScale, 0x71F0000000000000u);
constexpr double kHypotSmallUnscale = 0x1p-800;
TAVRIN_LAYER_BITS_ARE(kHypotSmallUnscale, 0x0DF0000000000000u);
// b' below this fraction of a' leaves a: 0x3C30000000000000 = 2^-60.
constexpr double kHypotFar = 0x1p-60;
TAVRIN_LAYER_BITS_ARE(kHypotFar, 0x3C30000000000000u);
// Scaled by 2^-800, r below this is subnormal: 0x3210000000000000 = 2^-222.
constexpr double kHypotSubnormal = 0x1p-222;
TAVRIN_LAYER_BITS_ARE(kHypotSubnormal, 0x3210000000000000u);
// The largest double, 0x7FEFFFFFFFFFFFFF.
constexpr double kHypotMax = 0x1.fffffffffffffp+1023;
TAVRIN_LAYER_BITS_ARE(kHypotMax, 0x7FEFFFFFFFFFFFFFu);

}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_HYPOT_H

// ---- the template, once per instruction set ----------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_LAYER_HYPOT_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LAYER_HYPOT_TEMPLATES
#undef TAVRIN_LAYER_HYPOT_TEMPLATES
#else
#define TAVRIN_LAYER_HYPOT_TEMPLATES
#endif
#define TAVRIN_LAYER_HYPOT_EMIT
#endif
#elif !defined(TAVRIN_LAYER_HYPOT_SCALAR)
#define TAVRIN_LAYER_HYPOT_SCALAR
#define TAVRIN_LAYER_HYPOT_EMIT
#endif

#ifdef TAVRIN_LAYER_HYPOT_EMIT
#undef TAVRIN_LAYER_HYPOT_EMIT

#include "fused.h"  // its templates for the same target

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_LAYER_HYPOT_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_LAYER_HYPOT_NAMESPACE scalar
#endif

namespace tavrin_layer {
namespace TAVRIN_LAYER_HYPOT_NAMESPACE {

// sqrt(x^2 + y^2) as the header describes, in round to nearest. The fused
// operands: r0 in [2^-274, 2^425), sh below 2^1001.
template <class L>
TAVRIN_LAYER_INLINE typename L::V hypot(typename L::V x, typename L::V y) {
  using V = typename L::V;
  using M = typename L::M;
  const V ax = L::abs(x);
  const V ay = L::abs(y);
  const M swap = L::lt(ax, ay);
  const V a0 = L::select(swap, ay, ax);
  const V b0 = L::select(swap, ax, ay);
  // Finite, not both zero, and no NaN (b <= a fails for a NaN b).
  const M ordinary =
      L::both(L::both(L::gt(a0, L::set(0.0)), L::le(a0, L::set(kHypotMax))), L::le(b0, a0));
  const bool all_ordinary = L::all(ordinary);
  // The others compute on (1, 0), which raises nothing.
  const V a = all_ordinary ? a0 : L::select(ordinary, a0, L::set(1.0));
  const V b = all_ordinary ? b0 : L::select(ordinary, b0, L::set(0.0));

  const M big = L::gt(a, L::set(kHypotBig));
  const M small = L::lt(a, L::set(kHypotSmall));
  const V scale = L::select(big, L::set(kHypotBigScale),
                            L::select(small, L::set(kHypotSmallScale), L::set(1.0)));
  const V as = L::mul(a, scale);
  // Where a is big, b below 2^-400 is far below it, and b 2^-600 could
  // round into the subnormals: it is taken as 0 there.
  const V bs =
      L::mul(L::select(L::both(big, L::lt(b, L::set(kHypotSmall))), L::set(0.0), b), scale);
  const M far = L::lt(bs, L::mul(as, L::set(kHypotFar)));
  // a + b rounds to a where b is far below it (b only in those lanes, so
  // that the sum is exact in the others).
  const V far_result = L::add(a, L::select(far, b, L::set(0.0)));
  V result = far_result;
  if (!L::all(far)) {
    // The far lanes compute on (1, 0): exact, no flag.
    const V am = L::select(far, L::set(1.0), as);
    const V bm = L::select(far, L::set(0.0), bs);
    V p1, e1, p2, e2;
    tavrin_fused::TAVRIN_LAYER_HYPOT_NAMESPACE::exact_square<L>(am, p1, e1);
    tavrin_fused::TAVRIN_LAYER_HYPOT_NAMESPACE::exact_square<L>(bm, p2, e2);
    const V sh = L::add(p1, p2);
    const V sl = L::add(tavrin_fused::TAVRIN_LAYER_HYPOT_NAMESPACE::sum_error<L>(p1, p2, sh),
                        L::add(e1, e2));
    const V r0 = L::sqrt(sh);
    const V residual = L::add(L::fma(L::neg(r0), r0, sh), sl);
    const V r = L::add(r0, L::div(residual, L::add(r0, r0)));
    const V unscale = L::select(big, L::set(kHypotBigUnscale),
                                L::select(small, L::set(kHypotSmallUnscale), L::set(1.0)));
    result = L::select(far, far_result, L::mul(r, unscale));
    const M subnormal = L::both(small, L::lt(r, L::set(kHypotSubnormal)));
    if (L::any(subnormal)) {
      // The other lanes compute on r0 = 1, S = 1: exact, no flag.
      const V r0t = L::select(subnormal, r0, L::set(1.0));
      const V r0u = L::mul(r0t, L::set(kHypotSmallUnscale));
      const V r0v = L::mul(r0u, L::set(kHypotSmallScale));
      const V sht = L::select(subnormal, sh, L::set(1.0));
      const V slt = L::select(subnormal, sl, L::set(0.0));
      const V residual_u = L::add(L::fma(L::neg(r0v), r0v, sht), slt);
      const V correction = L::mul(L::div(residual_u, L::add(r0v, r0v)), L::set(kHypotSmallUnscale));
      result = L::select(subnormal, L::add(r0u, correction), result);
    }
  }
  if (all_ordinary) return result;
  // hypot(+-inf, y) = +inf, NaN y too; else |x| + |y|: NaN for a NaN, +0
  // for two zeros (the ordinary lanes add zeros, which cannot overflow).
  const V inf = L::set(HUGE_VAL);
  const V zero = L::set(0.0);
  const V sum = L::add(L::select(ordinary, zero, ax), L::select(ordinary, zero, ay));
  const V special = L::select(L::either(L::eq(ax, inf), L::eq(ay, inf)), inf, sum);
  return L::select(ordinary, result, special);
}

#ifdef HWY_NAMESPACE
// hypot on a vector kit L. Where the kit's comparisons signal on a NaN (as
// nan_lanes_apart in layer_lanes.h says), a vector with NaN lanes computes
// with 0 in them and they take the special value: +inf beside an
// infinity, else |x| + |y|, a quiet NaN (invalid for a signalling one).
template <class L>
HWY_INLINE typename L::V hypot_lanes(typename L::V x, typename L::V y) {
#if !(HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2)
  namespace hn = hwy::HWY_NAMESPACE;
  const typename L::D d;
  const auto nan = hn::Or(hn::IsNaN(x), hn::IsNaN(y));
  if (!hn::AllFalse(d, nan)) {
    const typename L::V r = hypot<L>(hn::IfThenZeroElse(nan, x), hn::IfThenZeroElse(nan, y));
    const typename L::V special = hn::IfThenElse(hn::Or(hn::IsInf(x), hn::IsInf(y)), hn::Inf(d),
                                                 hn::Add(hn::Abs(x), hn::Abs(y)));
    return hn::IfThenElse(nan, special, r);
  }
#endif
  return hypot<L>(x, y);
}
#endif

}  // namespace TAVRIN_LAYER_HYPOT_NAMESPACE
}  // namespace tavrin_layer

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_LAYER_HYPOT_NAMESPACE

#endif  // TAVRIN_LAYER_HYPOT_EMIT
