// SPDX-License-Identifier: MIT
// The complex square root csqrt(x + iy), written once as a template over a
// lane kit (layer_steps.h names the kit's operations; csqrt also takes
// L::sqrt, rounded to nearest): tavrin_csqrt on a vector of equal lanes and
// tavrin_csqrt_n on whole vectors (functions/csqrt.cpp), each lane through
// the same operations in the same order, so every target gives the same
// bits; on the plain scalar kit for the builds without Highway.
//
// Method: t = sqrt((|x| + |z|)/2) and q = |y|/(2t); for x >= 0 the root is
// t + i copysign(q, y), for x < 0 it is q + i copysign(t, y) (the principal
// root: the real part is never negative, the imaginary part takes y's sign,
// so csqrt(conj z) = conj csqrt(z) bit for bit, and the cut is taken from
// the sign of a zero y). |x| + |z| never cancels.
// The parts are scaled by s = 2^-600, 1 or 2^800 (even powers of two, so
// that sqrt(s) is exact) from the larger part a's magnitude (above 2^500,
// between, below 2^-400), as the layer's hypot does: |z s| = h + l with h the
// rounded root of the exact sum of squares (exact_square, sum_error) and l
// its correction from the residual (one fused operation). Where the smaller
// part is below 2^-60 of the larger, its square is below 2^-120 of the
// other's and is left out of the sum (its square could also underflow);
// where a is above 2^500, a part below 2^-400 is below 2^-900 of a and is
// left out of the scaled parts altogether (scaled by 2^-600 it would round
// into the subnormals). |x s| + h = u + ul (sum_error, l added to ul), halved
// exactly; t0 = sqrt(u/2) and the correction (u/2 - t0^2 + ul/2) / (2 t0)
// from its residual (one fused operation, on u + ul and 2 t0) make t' = t sqrt(s) to about
// 2^-100. The quotient is taken on |y| itself, scaled by 2^600 where it is
// below 2^-400 (so that it is normal): q0 = (|y|/2)/t0, corrected once from
// the remainder |y|/2 - q0 t0 (one fused operation, exact) less q0 times t's
// correction. t' and q are then scaled back by one exact power of two each
// (t is normal: above 2^-538 for every nonzero z, below 2^512).
//
// Special values (C17 G.6.4.2), taken apart first (their lanes compute the
// main path at 1 + i0, which raises nothing): csqrt(+-0 +- i0) = +0 +- i0;
// csqrt(x +- i inf) = +inf +- i inf for every x, NaN too; csqrt(-inf + iy) =
// +0 + i copysign(inf, y) for finite y, NaN + i copysign(inf, y) for a NaN
// y; csqrt(+inf + iy) = +inf + i copysign(0, y) for finite y, +inf + i NaN
// for a NaN y; any other NaN part gives NaN + i NaN, invalid only for a
// signalling NaN.
// Flags: inexact where a part rounds; never overflow (|csqrt z| =
// sqrt|z|); underflow only where a result part is subnormal and inexact,
// from the one product that scales it back (there it rounds twice: once to
// 53 bits, then to the subnormals' grid, within 1 ulp; where that product is
// exact, as for 1 + i 2^-1060 whose quotient is 2^-1061 less 2^-3183, the
// result is inexact without underflow). Invalid only for a
// signalling NaN. The operations assume round to nearest; the callers set
// it.
//
// Accuracy: tools/unary_report.cpp against MPC (docs/complex.md, the man
// page tavrin_csqrt(3)).
#ifndef TAVRIN_LAYER_CSQRT_H
#define TAVRIN_LAYER_CSQRT_H

#include <cmath>
#include <cstdint>

#include "fused.h"
#include "layer_steps.h"  // TAVRIN_LAYER_BITS_ARE, TAVRIN_LAYER_INLINE, the scalar kit

namespace tavrin_layer {

// a above kCsqrtBig takes s = 2^-600 (a s in (2^-100, 2^424)), below
// kCsqrtSmall s = 2^800 (a s in [2^-274, 2^400)), between them s = 1.
// 0x5F30000000000000 = 2^500, 0x26F0000000000000 = 2^-400.
constexpr double kCsqrtBig = 0x1p500;
TAVRIN_LAYER_BITS_ARE(kCsqrtBig, 0x5F30000000000000u);
constexpr double kCsqrtSmall = 0x1p-400;
TAVRIN_LAYER_BITS_ARE(kCsqrtSmall, 0x26F0000000000000u);
// The scales and their square roots' inverses: 0x1A70000000000000 =
// 2^-600, 0x52B0000000000000 = 2^300, 0x71F0000000000000 = 2^800,
// 0x26F0000000000000 = 2^-400.
constexpr double kCsqrtBigScale = 0x1p-600;
TAVRIN_LAYER_BITS_ARE(kCsqrtBigScale, 0x1A70000000000000u);
constexpr double kCsqrtBigRootUnscale = 0x1p300;
TAVRIN_LAYER_BITS_ARE(kCsqrtBigRootUnscale, 0x52B0000000000000u);
constexpr double kCsqrtSmallScale = 0x1p800;
TAVRIN_LAYER_BITS_ARE(kCsqrtSmallScale, 0x71F0000000000000u);
constexpr double kCsqrtSmallRootUnscale = 0x1p-400;
TAVRIN_LAYER_BITS_ARE(kCsqrtSmallRootUnscale, 0x26F0000000000000u);
// |y| below kCsqrtSmall is scaled by 2^600 for the quotient, and the
// quotient by 2^-600: 0x6570000000000000, 0x1A70000000000000.
constexpr double kCsqrtQuotientScale = 0x1p600;
TAVRIN_LAYER_BITS_ARE(kCsqrtQuotientScale, 0x6570000000000000u);
constexpr double kCsqrtQuotientUnscale = 0x1p-600;
TAVRIN_LAYER_BITS_ARE(kCsqrtQuotientUnscale, 0x1A70000000000000u);
// The smaller part below this fraction of the larger leaves the sum of
// squares: 0x3C30000000000000 = 2^-60.
constexpr double kCsqrtFar = 0x1p-60;
TAVRIN_LAYER_BITS_ARE(kCsqrtFar, 0x3C30000000000000u);
// The largest double, 0x7FEFFFFFFFFFFFFF.
constexpr double kCsqrtMax = 0x1.fffffffffffffp+1023;
TAVRIN_LAYER_BITS_ARE(kCsqrtMax, 0x7FEFFFFFFFFFFFFFu);

}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_CSQRT_H

// ---- the template, once per instruction set ----------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_LAYER_CSQRT_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LAYER_CSQRT_TEMPLATES
#undef TAVRIN_LAYER_CSQRT_TEMPLATES
#else
#define TAVRIN_LAYER_CSQRT_TEMPLATES
#endif
#define TAVRIN_LAYER_CSQRT_EMIT
#endif
#elif !defined(TAVRIN_LAYER_CSQRT_SCALAR)
#define TAVRIN_LAYER_CSQRT_SCALAR
#define TAVRIN_LAYER_CSQRT_EMIT
#endif

#ifdef TAVRIN_LAYER_CSQRT_EMIT
#undef TAVRIN_LAYER_CSQRT_EMIT

#include "fused.h"  // its templates for the same target

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_LAYER_CSQRT_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_LAYER_CSQRT_NAMESPACE scalar
#endif

namespace tavrin_layer {
namespace TAVRIN_LAYER_CSQRT_NAMESPACE {

// csqrt(x + iy) = re + i im as the header describes, in round to nearest.
template <class L>
TAVRIN_LAYER_INLINE void csqrt(typename L::V x, typename L::V y, typename L::V& re,
                               typename L::V& im) {
  using V = typename L::V;
  using M = typename L::M;
  namespace fused = tavrin_fused::TAVRIN_LAYER_CSQRT_NAMESPACE;
  const V ax = L::abs(x);
  const V ay = L::abs(y);
  const V zero = L::set(0.0);
  const V one = L::set(1.0);
  // Both parts finite (no NaN: the comparisons fail for one) and not both
  // zero.
  const M finite = L::both(L::le(ax, L::set(kCsqrtMax)), L::le(ay, L::set(kCsqrtMax)));
  const M ordinary = L::both(finite, L::either(L::gt(ax, zero), L::gt(ay, zero)));
  const bool all_ordinary = L::all(ordinary);
  const V px = all_ordinary ? ax : L::select(ordinary, ax, one);
  const V py = all_ordinary ? ay : L::select(ordinary, ay, zero);

  const V a = L::select(L::lt(px, py), py, px);
  const M big = L::gt(a, L::set(kCsqrtBig));
  const M small = L::lt(a, L::set(kCsqrtSmall));
  const V scale =
      L::select(big, L::set(kCsqrtBigScale), L::select(small, L::set(kCsqrtSmallScale), one));
  const V xs = L::mul(L::select(L::both(big, L::lt(px, L::set(kCsqrtSmall))), zero, px), scale);
  const V ys = L::mul(L::select(L::both(big, L::lt(py, L::set(kCsqrtSmall))), zero, py), scale);
  // |z s| = h + l from the exact squares, the smaller left out where far.
  const M swap = L::lt(xs, ys);
  const V as = L::select(swap, ys, xs);
  const V bs = L::select(swap, xs, ys);
  const M far = L::lt(bs, L::mul(as, L::set(kCsqrtFar)));
  const V bm = L::select(far, zero, bs);
  // as + bs rounds to as where bs is far below it, inexact where bs is not
  // zero, as the root then is.
  const V af = L::add(as, L::select(far, bs, zero));
  V p1, e1, p2, e2;
  fused::exact_square<L>(af, p1, e1);
  fused::exact_square<L>(bm, p2, e2);
  const V sh = L::add(p1, p2);
  const V sl = L::add(fused::sum_error<L>(p1, p2, sh), L::add(e1, e2));
  const V h = L::sqrt(sh);
  const V l = L::div(L::add(L::fma(L::neg(h), h, sh), sl), L::add(h, h));
  // (|x s| + |z s|)/2 = (u + ul)/2, then its root t0 + tl.
  const V u = L::add(xs, h);
  const V ul = L::add(fused::sum_error<L>(xs, h, u), l);
  // The residual u + ul - 2 t0^2 is twice that of (u + ul)/2 (ul is not
  // halved: it may lie on the subnormals' grid, where halving rounds).
  const V half = L::set(0.5);
  const V t0 = L::sqrt(L::mul(u, half));
  const V twice_t0 = L::add(t0, t0);
  const V tl = L::div(L::add(L::fma(L::neg(twice_t0), t0, u), ul), L::add(twice_t0, twice_t0));
  // q = (|y| f / 2) / (t0 + tl), f = 2^600 for a small |y|, else 1.
  const M tiny_y = L::lt(py, L::set(kCsqrtSmall));
  const V yq = L::mul(L::mul(py, L::select(tiny_y, L::set(kCsqrtQuotientScale), one)), half);
  const V q0 = L::div(yq, t0);
  const V remainder = L::sub(L::fma(L::neg(q0), t0, yq), L::mul(q0, tl));
  const V q1 = L::add(q0, L::div(remainder, t0));
  // Back to the parts' scale: t = t' / sqrt(s), q = q1 sqrt(s) / f.
  const V root_unscale = L::select(big, L::set(kCsqrtBigRootUnscale),
                                   L::select(small, L::set(kCsqrtSmallRootUnscale), one));
  const V quotient_unscale = L::select(big, L::set(1.0 / kCsqrtBigRootUnscale),
                                       L::select(small, L::set(1.0 / kCsqrtSmallRootUnscale), one));
  // The two powers of two for q multiply exactly (2^-900 at the least), so
  // that q1 is scaled once.
  const V t = L::mul(L::add(t0, tl), root_unscale);
  const V q =
      L::mul(q1, L::mul(L::select(tiny_y, L::set(kCsqrtQuotientUnscale), one), quotient_unscale));
  const M negative = L::lt(x, zero);
  re = L::select(negative, q, t);
  im = L::copysign(L::select(negative, t, q), y);
  if (all_ordinary) return;
  // The special values, in the annex's order; NaN parts give ax + ay, a
  // quiet NaN (invalid for a signalling one).
  const V inf = L::set(HUGE_VAL);
  const V nan = L::add(L::select(ordinary, zero, ax), L::select(ordinary, zero, ay));
  const M y_inf = L::eq(ay, inf);
  const M y_finite = L::le(ay, L::set(kCsqrtMax));
  const M x_minus_inf = L::eq(x, L::neg(inf));
  const M x_plus_inf = L::eq(x, inf);
  const M zeros = L::both(L::eq(ax, zero), L::eq(ay, zero));
  const V special_re =
      L::select(y_inf, inf,
                L::select(x_minus_inf, L::select(y_finite, zero, nan),
                          L::select(x_plus_inf, inf, L::select(zeros, zero, nan))));
  const V special_im =
      L::select(L::either(y_inf, x_minus_inf), L::copysign(inf, y),
                L::select(x_plus_inf, L::select(y_finite, L::copysign(zero, y), nan),
                          L::select(zeros, y, nan)));
  re = L::select(ordinary, re, special_re);
  im = L::select(ordinary, im, special_im);
}

#ifdef HWY_NAMESPACE
// csqrt on a vector kit L. Where the kit's comparisons signal on a NaN (as
// nan_lanes_apart in layer_lanes.h says), a vector with NaN lanes computes
// with 0 in them (csqrt(0) raises nothing) and they take their special
// values from bit tests: y NaN beside x = -inf gives NaN + i copysign(inf,
// y), beside x = +inf +inf + i NaN; x NaN beside an infinite y gives +inf +
// i y; any other NaN lane NaN + i NaN.
template <class L>
HWY_INLINE void csqrt_lanes(typename L::V x, typename L::V y, typename L::V& re,
                            typename L::V& im) {
#if !(HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2)
  namespace hn = hwy::HWY_NAMESPACE;
  const typename L::D d;
  const auto nan_x = hn::IsNaN(x);
  const auto nan_y = hn::IsNaN(y);
  const auto nan = hn::Or(nan_x, nan_y);
  if (!hn::AllFalse(d, nan)) {
    csqrt<L>(hn::IfThenZeroElse(nan, x), hn::IfThenZeroElse(nan, y), re, im);
    const typename L::V inf = hn::Inf(d);
    const typename L::V quiet = hn::Add(hn::Abs(x), hn::Abs(y));
    const auto x_inf = hn::IsInf(x);
    const auto x_minus = hn::Lt(hn::BitCast(hn::RebindToSigned<typename L::D>(), x),
                                hn::Zero(hn::RebindToSigned<typename L::D>()));
    const auto y_inf = hn::IsInf(y);
    // y NaN: x = -inf, x = +inf, else; x NaN: y infinite, else.
    const auto minus_inf = hn::And(nan_y, hn::And(x_inf, hn::RebindMask(d, x_minus)));
    const auto plus_inf = hn::AndNot(minus_inf, hn::And(nan_y, x_inf));
    const auto x_nan_y_inf = hn::And(nan_x, y_inf);
    typename L::V sre = hn::IfThenElse(hn::Or(plus_inf, x_nan_y_inf), inf, quiet);
    typename L::V sim =
        hn::IfThenElse(minus_inf, hn::CopySign(inf, y), hn::IfThenElse(x_nan_y_inf, y, quiet));
    re = hn::IfThenElse(nan, sre, re);
    im = hn::IfThenElse(nan, sim, im);
    return;
  }
#endif
  csqrt<L>(x, y, re, im);
}
#endif

}  // namespace TAVRIN_LAYER_CSQRT_NAMESPACE
}  // namespace tavrin_layer

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_LAYER_CSQRT_NAMESPACE

#endif  // TAVRIN_LAYER_CSQRT_EMIT
