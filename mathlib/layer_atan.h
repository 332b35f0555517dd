// SPDX-License-Identifier: MIT
// The own layer's arctangents, atan x and atan2(y, x), written once as a
// template over the lane kit of layer_steps.h (the scalar functions in
// own.cpp, the array forms in own_arrays_atan_log.cpp), so that every lane of every
// target gives the scalar bits. atan x is atan2(x, 1): the same kernel.
//
// Method: for a = |x|, b = |y|, n = min(a, b) and d = max(a, b), the
// quotient t = n/d lies in [0, 1], and
//   atan2(|y|, |x|) = base + s atan t,
// base and s being 0 and +1 (x positive, b <= a), pi/2 and -1 (x positive,
// b > a), pi and -1 (x negative, b <= a), pi/2 and +1 (x negative, b > a);
// the sign of y goes on last. atan t = atan c + atan u with c = k/16 for k
// = 16 t rounded, at most 15, and
//   u = (t - c)/(1 + c t) = (n - c d)/(d + c n),   |u| <= 1/31,
// in double-double from n and d directly (c d and c n exact products, the
// sums exact, the quotient through one reciprocal and its remainder by a
// fused operation), so that t's own rounding never enters; two divisions in
// all (q = n/d, which chooses k, and 1/(d + c n)). atan c = kAtanHigh[k] +
// kAtanLow[k] (together within 2^-107 of it). atan u = uh + ul + uh^3
// P(uh^2), P the Taylor polynomial to u^13 (the first term left out,
// u^15/15, is below 2^-73 of u). The sum base + s (atan c + u + uh^3 P) in
// double-double (Fast2Sum: |base| >= |atan c| >= |u| where each is not 0),
// rounded once at the end: every part but the last rounding is within
// 2^-62 of the result, which bounds the error by 0.51 ulp.
//
// Where t < 2^-30, atan t rounds as t does (t^3/3 < 2^-61 t) and the
// result is base + s q for q = n/d rounded once: y/x itself for base 0, so
// its flags are the quotient's (underflow where it is subnormal and
// inexact; atan of a subnormal x is x, exact, with no flag). Where t <
// 2^-60 and base is not 0, q is taken as 0 (base + s t rounds to base), so
// that no underflow is raised for a result near pi/2 or pi.
// The negligible quotients are found before the division, on scaled
// operands that are exact (no flag): n 2^60 against d where d is below
// 2^-900, n against d 2^-60 elsewhere; the linear ones from q itself. The
// main path scales n and d by 2^-600 where d > 2^512 and by 2^600 where d <
// 2^-500 (exact there, n being within 2^31 of d), so
// that the remainder of the quotient stays far from the subnormals and the
// fused operands within fused.h's range.
//
// Special values, C17 F.10.1.4 (each a lane substituted before the main
// path, which then gives its value): atan2(+-0, +0) = +-0, atan2(+-0, -0)
// = +-pi (n = 0, d = 1 there); atan2(+-inf, +inf) = +-pi/4, atan2(+-inf,
// -inf) = +-3pi/4 (n = d = 1); atan2(+-y, +inf) = +-0, atan2(+-y, -inf) =
// +-pi, atan2(+-inf, x) = +-pi/2 and atan2(y, +-0) = +-pi/2 for y != 0
// follow from t = 0. NaN in either gives NaN (x + y: invalid only for a
// signalling NaN); the NaN lanes take the path as n = 0, d = 1. Only
// equality, which is quiet on every target, looks at a lane before its NaN
// is replaced. atan(+-inf) = +-pi/2, atan(+-0) = +-0.
//
// The scalar functions compute in round to nearest whatever the caller's
// mode (own.cpp), and so do the array forms.
//
// Accuracy: see atan2 below.
#ifndef TAVRIN_LAYER_ATAN_H
#define TAVRIN_LAYER_ATAN_H

#include "layer_steps.h"

namespace tavrin_layer {

// atan(k/16) = kAtanHigh[k] + kAtanLow[k] for k = 0..15: the double nearest
// and the rest rounded (MPFR at 300 bits). Sixteen entries, for the kit's
// lookup.
inline constexpr double kAtanHigh[16] = {
    0.0,
    0x1.ff55bb72cfdeap-5,
    0x1.fd5ba9aac2f6ep-4,
    0x1.7b97b4bce5b02p-3,
    0x1.f5b75f92c80ddp-3,
    0x1.362773707ebccp-2,
    0x1.6f61941e4def1p-2,
    0x1.a64eec3cc23fdp-2,
    0x1.dac670561bb4fp-2,
    0x1.0657e94db30d0p-1,
    0x1.1e00babdefeb4p-1,
    0x1.345f01cce37bbp-1,
    0x1.4978fa3269ee1p-1,
    0x1.5d58987169b18p-1,
    0x1.700a7c5784634p-1,
    0x1.819d0b7158a4dp-1,
};
inline constexpr double kAtanLow[16] = {
    0.0,
    -0x1.c934d86d23f1dp-60,
    -0x1.cd37686760c17p-59,
    0x1.347b0b4f881cap-58,
    0x1.8ab6e3cf7afbdp-57,
    -0x1.963a544b672d8p-57,
    -0x1.c63aae6f6e918p-56,
    -0x1.24dec1b50b7ffp-56,
    0x1.a2b7f222f65e2p-56,
    -0x1.d5b495f6349e6p-56,
    -0x1.928df287a668fp-58,
    0x1.1021137c71102p-55,
    0x1.2419a87f2a458p-56,
    0x1.0028e4bc5e7cap-57,
    -0x1.8c34d25aadef6p-56,
    -0x1.bf76229d3b917p-56,
};
TAVRIN_LAYER_BITS_ARE(kAtanHigh[1], 0x3FAFF55BB72CFDEAu);
TAVRIN_LAYER_BITS_ARE(kAtanHigh[8], 0x3FDDAC670561BB4Fu);
TAVRIN_LAYER_BITS_ARE(kAtanHigh[15], 0x3FE819D0B7158A4Du);
TAVRIN_LAYER_BITS_ARE(kAtanLow[1], 0xBC3C934D86D23F1Du);
TAVRIN_LAYER_BITS_ARE(kAtanLow[15], 0xBC7BF76229D3B917u);

// pi = kPiHigh + kPiLow to 2^-107: 0x400921FB54442D18 = 3.141592653589793,
// 0x3CA1A62633145C07 = 1.2246467991473532e-16 (pi/2's parts are
// kHalfPiHigh and kHalfPiLow, twice these).
constexpr double kPiHigh = 0x1.921fb54442d18p+1;
TAVRIN_LAYER_BITS_ARE(kPiHigh, 0x400921FB54442D18u);
constexpr double kPiLow = 0x1.1a62633145c07p-53;
TAVRIN_LAYER_BITS_ARE(kPiLow, 0x3CA1A62633145C07u);

// (-1)^j/(2j + 1) rounded, j = 1..6, for atan u = u + u^3 P(u^2):
// 0xBFD5555555555555, 0x3FC999999999999A, 0xBFC2492492492492,
// 0x3FBC71C71C71C71C, 0xBFB745D1745D1746, 0x3FB3B13B13B13B14
constexpr double kAtan3 = -0x1.5555555555555p-2;
TAVRIN_LAYER_BITS_ARE(kAtan3, 0xBFD5555555555555u);
constexpr double kAtan5 = 0x1.999999999999ap-3;
TAVRIN_LAYER_BITS_ARE(kAtan5, 0x3FC999999999999Au);
constexpr double kAtan7 = -0x1.2492492492492p-3;
TAVRIN_LAYER_BITS_ARE(kAtan7, 0xBFC2492492492492u);
constexpr double kAtan9 = 0x1.c71c71c71c71cp-4;
TAVRIN_LAYER_BITS_ARE(kAtan9, 0x3FBC71C71C71C71Cu);
constexpr double kAtan11 = -0x1.745d1745d1746p-4;
TAVRIN_LAYER_BITS_ARE(kAtan11, 0xBFB745D1745D1746u);
constexpr double kAtan13 = 0x1.3b13b13b13b14p-4;
TAVRIN_LAYER_BITS_ARE(kAtan13, 0x3FB3B13B13B13B14u);

// 1.5 * 2^48, 0x42F8000000000000: q + kSixteenthsShifter, in [2^48, 2^49)
// where the ulp is 1/16, rounds q to a multiple of 1/16 in round to nearest,
// and the low four bits of its pattern are 16 times that multiple.
constexpr double kSixteenthsShifter = 0x1.8p+48;
TAVRIN_LAYER_BITS_ARE(kSixteenthsShifter, 0x42F8000000000000u);

// Below this quotient atan t is t rounded, within 0.51 ulp: t - atan t <
// t^3/3 < 2^-61.5 t, under 2^-8.5 ulp of t even at the foot of a binade:
// 2^-30, 0x3E10000000000000. (From 2^-27 up the neglected term reaches
// 0.16 ulp below a power of two.)
constexpr double kAtanLinear = 0x1p-30;
TAVRIN_LAYER_BITS_ARE(kAtanLinear, 0x3E10000000000000u);
// Below this quotient t is lost in base + s t (base pi/2 or pi):
// 2^-60, 0x3C30000000000000.
constexpr double kAtanNegligible = 0x1p-60;
TAVRIN_LAYER_BITS_ARE(kAtanNegligible, 0x3C30000000000000u);
// From these quotients atan2_double_double's linear lanes take q's
// remainder (2^-400, 0x26F0000000000000) and its cube (2^-300,
// 0x2D30000000000000).
constexpr double kAtanRemainderFrom = 0x1p-400;
TAVRIN_LAYER_BITS_ARE(kAtanRemainderFrom, 0x26F0000000000000u);
constexpr double kAtanCubeFrom = 0x1p-300;
TAVRIN_LAYER_BITS_ARE(kAtanCubeFrom, 0x2D30000000000000u);
// Above this d the comparison n/d >= 2^-300 scales d down rather than n up:
// 2^600, 0x6570000000000000.
constexpr double kAtanNegligibleBigD = 0x1p600;
TAVRIN_LAYER_BITS_ARE(kAtanNegligibleBigD, 0x6570000000000000u);
// Below this d the comparison of the negligible quotients scales n up
// rather than d down (d 2^-60 stays normal above it): 2^-900,
// 0x07B0000000000000.
constexpr double kAtanSmallD = 0x1p-900;
TAVRIN_LAYER_BITS_ARE(kAtanSmallD, 0x07B0000000000000u);
// The main path's scaling: d > 2^512 (0x5FF0000000000000) takes 2^-600
// (0x1A70000000000000), d < 2^-500 (0x20B0000000000000) takes 2^600
// (0x6570000000000000).
constexpr double kAtanLargeD = 0x1p512;
TAVRIN_LAYER_BITS_ARE(kAtanLargeD, 0x5FF0000000000000u);
constexpr double kAtanScaleDown = 0x1p-600;
TAVRIN_LAYER_BITS_ARE(kAtanScaleDown, 0x1A70000000000000u);
constexpr double kAtanTinyD = 0x1p-500;
TAVRIN_LAYER_BITS_ARE(kAtanTinyD, 0x20B0000000000000u);
constexpr double kAtanScaleUp = 0x1p600;
TAVRIN_LAYER_BITS_ARE(kAtanScaleUp, 0x6570000000000000u);

}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_ATAN_H

// ---- the templates, once per instruction set ---------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_LAYER_ATAN_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LAYER_ATAN_TEMPLATES
#undef TAVRIN_LAYER_ATAN_TEMPLATES
#else
#define TAVRIN_LAYER_ATAN_TEMPLATES
#endif
#define TAVRIN_LAYER_ATAN_EMIT
#endif
#elif !defined(TAVRIN_LAYER_ATAN_SCALAR)
#define TAVRIN_LAYER_ATAN_SCALAR
#define TAVRIN_LAYER_ATAN_EMIT
#endif

#ifdef TAVRIN_LAYER_ATAN_EMIT
#undef TAVRIN_LAYER_ATAN_EMIT

#include "layer_steps.h"  // its templates for the same target

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_LAYER_ATAN_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_LAYER_ATAN_NAMESPACE scalar
#endif

namespace tavrin_layer {
namespace TAVRIN_LAYER_ATAN_NAMESPACE {

using tavrin_fused::TAVRIN_LAYER_ATAN_NAMESPACE::fast_sum_error;

// Whether n < d limit for a power of two limit >= 2^-60, compared exactly:
// as n / limit < d where d < 2^-900 (the product is below 2^-840), else as
// n < d limit (at least 2^-960, normal): no flag either way.
template <class L>
TAVRIN_LAYER_INLINE typename L::M quotient_below(typename L::V n, typename L::V d,
                                                 typename L::M small_d, double limit) {
  const typename L::V up = L::select(small_d, L::set(1.0 / limit), L::set(1.0));
  const typename L::V down = L::select(small_d, L::set(1.0), L::set(limit));
  return L::lt(L::mul(n, up), L::mul(d, down));
}

// atan(n/d) - atan c = u = uh + ul for 0 <= n <= d, n > d 2^-31 (or n =
// 0, d = 1), d in [2^-500, 2^512] after scaling and c = k/16, |u| <= 1/31:
// the numerator n - c d and the denominator d + c n as double-doubles from
// the exact products c d = p + pe and c n = r + re: n - p is exact (Sterbenz:
// n/d is within 1/32 of c, so p/2 <= n <= 2p for k >= 1, p being exact for
// k = 1, where n/p may come down to 1/2; and p = 0 for k = 0), d + r by
// Fast2Sum (r < d). One division, the reciprocal w of dh: uh = nh w
// (within 2 ulp of nh/dh), its remainder nh - uh dh by a fused operation (a
// few ulps of nh, so its one rounding is 2^-104 of nh), ul = (remainder -
// pe - uh dl) w; uh + ul within 2^-102 of u.
template <class L>
TAVRIN_LAYER_INLINE void atan_argument(typename L::V n, typename L::V d, typename L::V c,
                                       typename L::V& uh, typename L::V& ul) {
  using V = typename L::V;
  V p, pe, r, re;
  exact_product<L>(c, d, p, pe);
  exact_product<L>(c, n, r, re);
  const V nh = L::sub(n, p);
  const V dh = L::add(d, r);
  const V dl = L::add(L::sub(r, L::sub(dh, d)), re);
  const V w = L::div(L::set(1.0), dh);
  uh = L::mul(nh, w);
  const V rem = L::fma(L::neg(uh), dh, nh);
  ul = L::mul(L::fma(L::neg(uh), dl, L::sub(rem, pe)), w);
}

// atan2(y, x) = hi + lo unrounded, for callers that carry the angle further
// in double-double: hi is atan2(y, x) rounded (the bits of atan2 below, with
// its flags, and inexact where q is exact but its cube is not) and lo the
// rest of the sum h2 + low exactly by Fast2Sum (|lo| <= ulp(hi)/2), with
// y's sign; on the linear path (base 0, q < 2^-30) hi is q and lo its
// remainder less q^3/3 (|lo| <= ulp(hi)/2 + 2^-61 hi); beside pi/2 and pi,
// where q is negligible in hi, lo takes s n/d. The pair is within 2^-61.5
// of the angle, relative (double_double_report: 2^-61.9 at worst over 10^6
// random pairs; the polynomial's evaluation is the largest part), except
// below 2^-400, where lo is 0 and the pair is q rounded (2^-53). lo = 0 for
// NaN.
template <class L>
TAVRIN_LAYER_INLINE void atan2_double_double(typename L::V y, typename L::V x, typename L::V& hi,
                                             typename L::V& lo) {
  using V = typename L::V;
  using M = typename L::M;
  const V zero = L::set(0.0);
  const V one = L::set(1.0);
  // NaN lanes found by equality alone (quiet), and replaced by 0.
  const M x_number = L::eq(x, x);
  const M y_number = L::eq(y, y);
  const M number = L::both(x_number, y_number);
  const V a = L::select(number, L::abs(x), zero);
  const V b = L::select(number, L::abs(y), zero);
  const M swap = L::lt(a, b);
  const M x_negative = L::lt(L::copysign(one, x), zero);
  V n = L::select(swap, a, b);
  V d = L::select(swap, b, a);
  // Both zero: n = 0, d = 1 (t = 0); both infinite: n = d = 1 (t = 1).
  const M both_infinite = L::eq(n, L::set(HUGE_VAL));
  n = L::select(both_infinite, one, n);
  d = L::select(L::either(both_infinite, L::eq(d, zero)), one, d);
  // base + s (atan c + ...), s = -1 where exactly one of swap and
  // x_negative holds: their signs multiplied.
  const V base_high =
      L::select(swap, L::set(kHalfPiHigh), L::select(x_negative, L::set(kPiHigh), zero));
  const V base_low =
      L::select(swap, L::set(kHalfPiLow), L::select(x_negative, L::set(kPiLow), zero));
  const V s = L::mul(L::select(swap, L::set(-1.0), one), L::select(x_negative, L::set(-1.0), one));
  const M small_d = L::lt(d, L::set(kAtanSmallD));
  const M negligible =
      L::both(L::either(swap, x_negative), quotient_below<L>(n, d, small_d, kAtanNegligible));
  const V q = L::div(L::select(negligible, zero, n), d);
  const M linear = L::lt(q, L::set(kAtanLinear));
  // The main path, on n = 0 and d = 1 in the linear lanes (where it gives
  // k = 0, uh = q and +0 for the rest: so where every lane is linear it is
  // skipped, with the same bits).
  V index = L::set(kShifter);
  V uh = q, ul = zero, poly = zero;
  if (!L::all(linear)) {
    const V scale = L::select(L::lt(L::set(kAtanLargeD), d), L::set(kAtanScaleDown),
                              L::select(L::lt(d, L::set(kAtanTinyD)), L::set(kAtanScaleUp), one));
    const V ns = L::mul(L::select(linear, zero, n), scale);
    const V ds = L::mul(L::select(linear, one, d), scale);
    // c = k/16 for k = 16 q rounded, at most 15: q + kSixteenthsShifter is
    // q rounded to a multiple of 1/16 (its ulp), with k in the low bits of
    // its pattern.
    const V z = L::add(q, L::set(kSixteenthsShifter));
    const V c = L::sub(z, L::set(kSixteenthsShifter));
    const M clamp = L::lt(L::set(0.9375), c);
    index = L::select(clamp, L::set(kSixteenthsShifter + 0.9375), z);
    atan_argument<L>(ns, ds, L::select(clamp, L::set(0.9375), c), uh, ul);
    const V u2 = L::mul(uh, uh);
    // P in pairs c_j + c_(j+1) u^2, combined with u^4: a chain of three
    // fused operations.
    const V u4 = L::mul(u2, u2);
    const V p01 = L::fma(u2, L::set(kAtan5), L::set(kAtan3));
    const V p23 = L::fma(u2, L::set(kAtan9), L::set(kAtan7));
    const V p45 = L::fma(u2, L::set(kAtan13), L::set(kAtan11));
    poly = L::mul(L::mul(uh, u2), L::fma(u4, L::fma(u4, p45, p23), p01));
    uh = L::select(linear, q, uh);
  }
  // base + s (ch + uh) + (base_low + s (cl + ul + poly)) by Fast2Sum:
  // |base| >= |ch| >= |uh| where each is not 0 (|ch| >= atan(1/16) > 1/31
  // where k >= 1, and base is 0, pi/2 or pi).
  const V ch = L::mul(s, L::lookup(kAtanHigh, index));
  const V h1 = L::add(base_high, ch);
  const V e1 = L::sub(ch, L::sub(h1, base_high));
  const V su = L::mul(s, uh);
  const V h2 = L::add(h1, su);
  const V e2 = L::sub(su, L::sub(h2, h1));
  // The parts known before u first: the low parts' sum waits on u's only
  // once.
  const V early = L::add(L::add(base_low, L::mul(s, L::lookup(kAtanLow, index))), e1);
  const V low = L::add(L::add(early, e2), L::mul(s, L::add(ul, poly)));
  const V sum = L::add(h2, low);
  V rest = fast_sum_error<L>(h2, low, sum);
  // Where base is 0 and q linear, the sum is q itself: the rest is q's
  // remainder (n - q d)/d less q^3/3, on the main path's scaled n and d
  // (the remainder exact by one fused operation, normal where q >=
  // 2^-400), the cube taken where q >= 2^-300 (below, it is under 2^-600
  // of q). Below 2^-400 the rest stays 0.
  const M remainder =
      L::both(L::both(linear, L::lt(L::set(kAtanRemainderFrom), q)), L::eq(base_high, zero));
  if (L::any(remainder)) {
    const V qr = L::select(remainder, q, zero);
    const V nr = L::select(remainder, n, zero);
    const V dr = L::select(remainder, d, one);
    const V scale = L::select(L::lt(L::set(kAtanLargeD), dr), L::set(kAtanScaleDown),
                              L::select(L::lt(dr, L::set(kAtanTinyD)), L::set(kAtanScaleUp), one));
    const V ds = L::mul(dr, scale);
    const V rem = L::fma(L::neg(qr), ds, L::mul(nr, scale));
    const V qc = L::select(L::lt(L::set(kAtanCubeFrom), qr), qr, zero);
    const V cube = L::mul(L::mul(qc, L::mul(qc, qc)), L::set(kAtan3));
    rest = L::select(remainder, L::add(L::div(rem, ds), cube), rest);
  }
  // Where q was taken as 0 beside pi/2 or pi, s n/d joins the rest where it
  // is at least 2^-300 (normal, so that no flag but inexact is raised):
  // n 2^300 >= d, or n >= d 2^-300 where d > 2^600 (each product exact).
  const V big_d = L::set(kAtanNegligibleBigD);
  const M d_big = L::lt(big_d, d);
  // (Each product on the lanes of its side only, so that no other lane's
  // product underflows or overflows.)
  const M kept = L::both(
      negligible, L::le(L::select(d_big, L::mul(L::select(d_big, d, zero), L::set(0x1p-300)), d),
                        L::select(d_big, n, L::mul(L::select(d_big, zero, n), L::set(0x1p300)))));
  if (L::any(kept)) {
    const V qn = L::div(L::select(kept, n, zero), L::select(kept, d, one));
    rest = L::select(kept, L::add(rest, L::mul(s, qn)), rest);
  }
  hi = L::select(number, L::copysign(sum, y),
                 L::add(L::select(x_number, zero, x), L::select(y_number, zero, y)));
  lo = L::select(number, L::mul(L::copysign(one, y), rest), zero);
}

// atan2(y, x).
// Method, special values and flags: the header comment. Every lane takes
// the same operations; the special lanes are substituted before them and
// selected after.
// Accuracy (atan_report, 10^7 arguments per range): see the man page and
//   docs/layer_accuracy.md; the bound of the method is 0.51 ulp.
template <class L>
TAVRIN_LAYER_INLINE typename L::V atan2(typename L::V y, typename L::V x) {
  typename L::V hi, lo;
  atan2_double_double<L>(y, x, hi, lo);
  return hi;
}

// atan x = atan2(x, 1).
// Special values: +-0 -> +-0, +-inf -> +-pi/2, NaN -> NaN; |x| < 2^-30 ->
//   x, with no flag for a subnormal x.
template <class L>
TAVRIN_LAYER_INLINE typename L::V atan(typename L::V x) {
  return atan2<L>(x, L::set(1.0));
}

}  // namespace TAVRIN_LAYER_ATAN_NAMESPACE
}  // namespace tavrin_layer

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_LAYER_ATAN_NAMESPACE

#endif  // TAVRIN_LAYER_ATAN_EMIT
