// SPDX-License-Identifier: MIT
// The own layer's logarithms, log x and log1p x, written once as templates
// over the lane kit of layer_steps.h (the scalar functions in own.cpp, the
// array forms in own_arrays.cpp), so that every lane of every target gives
// the scalar bits.
//
// Method for log x (x positive and finite; a subnormal x first scaled by
// 2^52, exact): x = 2^k m with m in [sqrt(2)/2, sqrt(2)), from x's pattern
// (adding sqrt(2)'s offset to 1 carries into the exponent field exactly
// where m reaches sqrt(2)). c = j/16 is m rounded to a multiple of 1/16 (j
// in 11..23; j mod 16 indexes the tables), f = m - c is exact (both are
// multiples of 2^-53, |f| <= 1/32), and r = f/c = rh + rl, rh = f (1/c
// rounded), rl = (f - rh c)(1/c rounded), the remainder f - rh c exact by
// one fused operation (c has five bits); |r| < 0.0455. Then
//   log x = k log 2 + log c + log(1 + r),
//   log(1 + r) = rh - rh^2/2 + (rl - rh rl - e/2 + rh^3 P(rh)),
// rh^2 = s + e exactly (exact_square), rh - s/2 with its error by Fast2Sum,
// P the Taylor polynomial of (log(1 + r) - r + r^2/2)/r^3 to r^11 (the
// first term left out, r^14/14, is below 2^-61 of r). log 2 = kLn2High +
// kLn2Low, kLn2High with 42 bits so that k kLn2High is exact; log c in
// double-double from the table. The high parts k kLn2High + log c + (rh -
// s/2) are summed with their errors by Knuth's sum, the low parts added in
// double, and the result rounded once. Where m is within 1/32 of 1 (c = 1,
// k = 0) r = m - 1 exactly and the table does not enter, so no cancellation
// happens for x near 1: log(1 + r)'s parts are relative to r.
//
// log1p x: for |x| < 2^-10 log(1 + r) above with rh = x, rl = 0 (|x| <
// 2^-54 gives x itself: +-0, subnormals without a flag); elsewhere 1 + x =
// u + e exactly (Knuth), log1p x = log u + e/u (the next term (e/u)^2/2 is
// below 2^-105 of the result), log u in double-double as above, e/u added
// to its low part (left out where u > 2^512, so that it cannot underflow).
//
// Special values, C17 F.10.3.7 and F.10.3.9, each lane substituted by 1
// (or 0) before the main path and its value selected after: log(+-0) =
// -inf (divide-by-zero, from -1/0), log(x < 0) = NaN (invalid, from 0/0),
// log(+inf) = +inf, log(1) = +0; log1p(-1) = -inf (divide-by-zero),
// log1p(x < -1) = NaN (invalid), log1p(+-0) = +-0, log1p(+inf) = +inf; a
// NaN gives NaN (x + x: invalid only for a signalling NaN). Only equality,
// which is quiet on every target, looks at a lane before its NaN is
// replaced. The division that raises a flag runs only where a lane calls
// for it.
//
// The scalar functions compute in round to nearest whatever the caller's
// mode (own.cpp), and so do the array forms.
//
// Accuracy: see log and log1p below.
#ifndef TAVRIN_LAYER_LOG_H
#define TAVRIN_LAYER_LOG_H

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "layer_steps.h"

namespace tavrin_layer {

// 1/c rounded, c = j/16 with j = i for i >= 11, i + 16 below (entries 8
// to 10 are not reached: m rounds to 11/16 .. 23/16).
inline constexpr double kLogInverse[16] = {
    0x1.0000000000000p+0, 0x1.e1e1e1e1e1e1ep-1, 0x1.c71c71c71c71cp-1, 0x1.af286bca1af28p-1,
    0x1.999999999999ap-1, 0x1.8618618618618p-1, 0x1.745d1745d1746p-1, 0x1.642c8590b2164p-1,
    0x1.5555555555555p-1, 0x1.47ae147ae147bp-1, 0x1.3b13b13b13b14p-1, 0x1.745d1745d1746p+0,
    0x1.5555555555555p+0, 0x1.3b13b13b13b14p+0, 0x1.2492492492492p+0, 0x1.1111111111111p+0,
};
// log c = kLogHigh[i] + kLogLow[i]: the double nearest and the rest rounded
// (mpmath at 400 bits).
inline constexpr double kLogHigh[16] = {
    0.0,
    0x1.f0a30c01162a6p-5,
    0x1.e27076e2af2e6p-4,
    0x1.5ff3070a793d4p-3,
    0x1.c8ff7c79a9a22p-3,
    0x1.1675cababa60ep-2,
    0x1.4618bc21c5ec2p-2,
    0x1.739d7f6bbd007p-2,
    0x1.9f323ecbf984cp-2,
    0x1.c8ff7c79a9a22p-2,
    0x1.f128f5faf06edp-2,
    -0x1.7fafa3bd8151cp-2,
    -0x1.269621134db92p-2,
    -0x1.a93ed3c8ad9e3p-3,
    -0x1.1178e8227e47cp-3,
    -0x1.08598b59e3a07p-4,
};
inline constexpr double kLogLow[16] = {
    0.0,
    0x1.85f325c5bbacdp-59,
    -0x1.61578001e0162p-60,
    -0x1.bc60efafc6f6ep-58,
    -0x1.4f689f8434012p-57,
    0x1.ce63eab883717p-61,
    0x1.f42decdeccf1dp-56,
    -0x1.8c76ceb014b04p-56,
    -0x1.a92e513217f5cp-59,
    -0x1.4f689f8434012p-56,
    -0x1.328df13bb38c3p-56,
    0x1.219024acd3b77p-58,
    -0x1.e0efadd9db02bp-56,
    -0x1.bcafa9de97203p-57,
    0x1.0e63a5f01c691p-58,
    0x1.dd7009902bf32p-58,
};
TAVRIN_LAYER_BITS_ARE(kLogInverse[1], 0x3FEE1E1E1E1E1E1Eu);
TAVRIN_LAYER_BITS_ARE(kLogInverse[11], 0x3FF745D1745D1746u);
TAVRIN_LAYER_BITS_ARE(kLogHigh[1], 0x3FAF0A30C01162A6u);
TAVRIN_LAYER_BITS_ARE(kLogHigh[11], 0xBFD7FAFA3BD8151Cu);
TAVRIN_LAYER_BITS_ARE(kLogLow[1], 0x3C485F325C5BBACDu);
TAVRIN_LAYER_BITS_ARE(kLogLow[15], 0x3C5DD7009902BF32u);

// log 2 = kLn2High + kLn2Low to 2^-97: kLn2High has 42 significant bits, so
// that k kLn2High is exact for |k| < 2^11. 0x3FE62E42FEFA3800 =
// 0.6931471805598903, 0x3D2EF35793C76730 = 5.497923018708371e-14.
constexpr double kLn2High = 0x1.62e42fefa38p-1;
TAVRIN_LAYER_BITS_ARE(kLn2High, 0x3FE62E42FEFA3800u);
constexpr double kLn2Low = 0x1.ef35793c7673p-45;
TAVRIN_LAYER_BITS_ARE(kLn2Low, 0x3D2EF35793C76730u);

// (-1)^(n+1)/n rounded, n = 3..14, for log(1 + r) = r - r^2/2 + r^3 P(r).
constexpr double kLog3 = 0x1.5555555555555p-2;
TAVRIN_LAYER_BITS_ARE(kLog3, 0x3FD5555555555555u);
constexpr double kLog4 = -0x1p-2;
constexpr double kLog5 = 0x1.999999999999ap-3;
TAVRIN_LAYER_BITS_ARE(kLog5, 0x3FC999999999999Au);
constexpr double kLog6 = -0x1.5555555555555p-3;
TAVRIN_LAYER_BITS_ARE(kLog6, 0xBFC5555555555555u);
constexpr double kLog7 = 0x1.2492492492492p-3;
TAVRIN_LAYER_BITS_ARE(kLog7, 0x3FC2492492492492u);
constexpr double kLog8 = -0x1p-3;
constexpr double kLog9 = 0x1.c71c71c71c71cp-4;
TAVRIN_LAYER_BITS_ARE(kLog9, 0x3FBC71C71C71C71Cu);
constexpr double kLog10 = -0x1.999999999999ap-4;
TAVRIN_LAYER_BITS_ARE(kLog10, 0xBFB999999999999Au);
constexpr double kLog11 = 0x1.745d1745d1746p-4;
TAVRIN_LAYER_BITS_ARE(kLog11, 0x3FB745D1745D1746u);
constexpr double kLog12 = -0x1.5555555555555p-4;
TAVRIN_LAYER_BITS_ARE(kLog12, 0xBFB5555555555555u);
constexpr double kLog13 = 0x1.3b13b13b13b14p-4;
TAVRIN_LAYER_BITS_ARE(kLog13, 0x3FB3B13B13B13B14u);
constexpr double kLog14 = -0x1.2492492492492p-4;
TAVRIN_LAYER_BITS_ARE(kLog14, 0xBFB2492492492492u);

// 1.0's pattern minus sqrt(2)/2's (0x3FE6A09E667F3BCD): added to x's
// pattern, it carries into the exponent field where x's significand
// reaches sqrt(2)/2 of the next binade, so the field is k + 1023 for x =
// 2^k m, m in [sqrt(2)/2, sqrt(2)).
constexpr std::uint64_t kLogSplitOffset = 0x3FF0000000000000u - 0x3FE6A09E667F3BCDu;
// The smallest normal double, 2^-1022; below it x is scaled by 2^52.
constexpr double kLogSubnormal = 0x1p-1022;
// Below this |x| log1p's series is taken (2^-10), below the second log1p
// x rounds to x (2^-54: x^2/2 is below a quarter of x's ulp).
constexpr double kLog1pSeries = 0x1p-10;
constexpr double kLog1pLinear = 0x1p-54;
// Above this 1 + x, e/u is left out (2^512).
constexpr double kLog1pLarge = 0x1p512;

}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_LOG_H

// ---- the templates, once per instruction set ---------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_LAYER_LOG_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LAYER_LOG_TEMPLATES
#undef TAVRIN_LAYER_LOG_TEMPLATES
#else
#define TAVRIN_LAYER_LOG_TEMPLATES
#endif
#define TAVRIN_LAYER_LOG_EMIT
#endif
#elif !defined(TAVRIN_LAYER_LOG_SCALAR)
#define TAVRIN_LAYER_LOG_SCALAR
#define TAVRIN_LAYER_LOG_EMIT
#endif

#ifdef TAVRIN_LAYER_LOG_EMIT
#undef TAVRIN_LAYER_LOG_EMIT

#include "layer_steps.h"  // its templates for the same target

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_LAYER_LOG_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_LAYER_LOG_NAMESPACE scalar
#endif

namespace tavrin_layer {
namespace TAVRIN_LAYER_LOG_NAMESPACE {

using tavrin_fused::TAVRIN_LAYER_LOG_NAMESPACE::exact_square;
using tavrin_fused::TAVRIN_LAYER_LOG_NAMESPACE::fast_sum_error;

// k (as a double) and m with x = 2^k m, m in [sqrt(2)/2, sqrt(2)), for a
// positive normal finite x: the exponent field of x's pattern plus
// kLogSplitOffset is k + 1023, and m's pattern is x's with k taken off its
// exponent field (integer arithmetic modulo 2^64). k + 1023 is converted
// exactly as 2^52 + (k + 1023) - (2^52 + 1023).
template <class L>
TAVRIN_LAYER_INLINE typename L::V log_exponent(typename L::V x, typename L::V& m) {
#ifdef HWY_NAMESPACE
  if constexpr (!std::is_same_v<typename L::V, double>) {
    namespace hn = hwy::HWY_NAMESPACE;
    const typename L::D d;
    const hn::RebindToUnsigned<typename L::D> du;
    const auto u = hn::BitCast(du, x);
    const auto e = hn::ShiftRight<52>(hn::Add(u, hn::Set(du, kLogSplitOffset)));
    m = hn::BitCast(
        d, hn::Add(hn::Sub(u, hn::ShiftLeft<52>(e)), hn::Set(du, std::uint64_t{1023} << 52)));
    const auto biased = hn::BitCast(d, hn::Or(e, hn::BitCast(du, hn::Set(d, kTwo52))));
    return hn::Sub(biased, hn::Set(d, kTwo52 + 1023.0));
  } else
#endif
  {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    const std::uint64_t e = (u + kLogSplitOffset) >> 52;
    const std::uint64_t mu = u - (e << 52) + (std::uint64_t{1023} << 52);
    std::memcpy(&m, &mu, sizeof m);
    return static_cast<double>(static_cast<std::int64_t>(e)) - 1023.0;
  }
}

// log(1 + r) = t + tl for r = rh + rl, |r| < 0.0455, rh = 0 or |rh| >=
// 2^-54, |rl| <= 2^-52 |rh|: t = rh - s/2 rounded, s = rh^2 rounded, and
// tl = its error + rl - rh rl - e/2 + rh^3 P(rh), e = rh^2 - s.
template <class L>
TAVRIN_LAYER_INLINE void log1p_parts(typename L::V rh, typename L::V rl, typename L::V& t,
                                     typename L::V& tl) {
  using V = typename L::V;
  V s, e;
  exact_square<L>(rh, s, e);
  const V hs = L::mul(s, L::set(0.5));
  t = L::sub(rh, hs);
  const V te = fast_sum_error<L>(rh, L::neg(hs), t);
  // P in pairs a_n + a_(n+1) r, combined by powers of r^2.
  const V r2 = s;
  const V r4 = L::mul(r2, r2);
  const V q0 = L::fma(rh, L::set(kLog4), L::set(kLog3));
  const V q1 = L::fma(rh, L::set(kLog6), L::set(kLog5));
  const V q2 = L::fma(rh, L::set(kLog8), L::set(kLog7));
  const V q3 = L::fma(rh, L::set(kLog10), L::set(kLog9));
  const V q4 = L::fma(rh, L::set(kLog12), L::set(kLog11));
  const V q5 = L::fma(rh, L::set(kLog14), L::set(kLog13));
  const V p01 = L::fma(r2, q1, q0);
  const V p23 = L::fma(r2, q3, q2);
  const V p45 = L::fma(r2, q5, q4);
  const V poly = L::fma(r4, L::fma(r4, p45, p23), p01);
  const V cube = L::mul(L::mul(rh, r2), poly);
  const V low = L::sub(L::fma(L::neg(rh), rl, rl), L::mul(e, L::set(0.5)));
  tl = L::add(te, L::add(low, cube));
}

// log x = hi + lo (not rounded yet) for a positive finite x.
template <class L>
TAVRIN_LAYER_INLINE void log_parts(typename L::V x, typename L::V& hi, typename L::V& lo) {
  using V = typename L::V;
  const V zero = L::set(0.0);
  const auto subnormal = L::lt(x, L::set(kLogSubnormal));
  V m;
  const V k =
      L::sub(log_exponent<L>(L::mul(x, L::select(subnormal, L::set(0x1p52), L::set(1.0))), m),
             L::select(subnormal, L::set(52.0), zero));
  // c = m rounded to a multiple of 1/16 (the ulp of kSixteenthsShifter),
  // 16c mod 16 in the low bits of z's pattern.
  const V z = L::add(m, L::set(kSixteenthsShifter));
  const V c = L::sub(z, L::set(kSixteenthsShifter));
  const V f = L::sub(m, c);
  const V inverse = L::lookup(kLogInverse, z);
  const V rh = L::mul(f, inverse);
  const V rl = L::mul(L::fma(L::neg(rh), c, f), inverse);
  V t, tl;
  log1p_parts<L>(rh, rl, t, tl);
  const V a = L::mul(k, L::set(kLn2High));
  const V ch = L::lookup(kLogHigh, z);
  const V h1 = L::add(a, ch);
  const V e1 = sum_error<L>(a, ch, h1);
  hi = L::add(h1, t);
  const V e2 = sum_error<L>(h1, t, hi);
  lo = L::add(L::add(L::fma(k, L::set(kLn2Low), L::lookup(kLogLow, z)), L::add(e1, e2)), tl);
}

// The special value of log(x) for a lane that is not positive and finite
// (x not NaN): +inf for +inf, -1/0 for +-0, 0/0 below.
template <class L>
TAVRIN_LAYER_INLINE typename L::V log_special(typename L::V x, typename L::V pole) {
  using V = typename L::V;
  const V zero = L::set(0.0);
  const auto at_pole = L::eq(x, pole);
  const V top = L::select(L::eq(x, L::set(HUGE_VAL)), L::set(HUGE_VAL),
                          L::select(at_pole, L::set(-1.0), zero));
  return L::div(top, L::select(L::le(x, pole), zero, L::set(1.0)));
}

// log x = hi + lo unrounded, for callers that carry the logarithm further
// in double-double: hi is log x rounded (the bits of log below, with its
// flags) and lo = (log_parts' sum) - hi exactly by Fast2Sum (|lo| <=
// ulp(hi)/2; log_parts' high part dominates its low part). The pair is
// within 2^-61.5 of log x, relative (double_double_report: 2^-61.9 at worst
// over 10^6 random arguments): the polynomial's first term left out (below
// 2^-61.8 of r for |r| < 0.0455) and the roundings of its coefficients
// (about 2^-64 of r) bound it where the result is of r's size (k = 0, c =
// 1); the tables and log 2 enter to 2^-97. lo = 0 for the special values
// and NaN.
template <class L>
TAVRIN_LAYER_INLINE void log_double_double(typename L::V x, typename L::V& hi, typename L::V& lo) {
  using V = typename L::V;
  const V zero = L::set(0.0);
  const V one = L::set(1.0);
  const auto number = L::eq(x, x);
  const V xn = L::select(number, x, one);
  const auto regular = L::both(L::lt(zero, xn), L::lt(xn, L::set(HUGE_VAL)));
  V h, l;
  log_parts<L>(L::select(regular, xn, one), h, l);
  V r = L::add(h, l);
  V e = fast_sum_error<L>(h, l, r);
  if (!L::all(regular)) {
    r = L::select(regular, r, log_special<L>(xn, zero));
    e = L::select(regular, e, zero);
  }
  const V nan = L::select(number, zero, x);
  hi = L::select(number, r, L::add(nan, nan));
  lo = L::select(number, e, zero);
}

// log x.
// Method, special values and flags: the header comment.
// Accuracy (log_report, 10^7 arguments per range): see the man page and
//   docs/layer_accuracy.md.
template <class L>
TAVRIN_LAYER_INLINE typename L::V log(typename L::V x) {
  typename L::V hi, lo;
  log_double_double<L>(x, hi, lo);
  return hi;
}

// log1p x.
// Method, special values and flags: the header comment.
// Accuracy (log_report, 10^7 arguments per range): see the man page and
//   docs/layer_accuracy.md.
template <class L>
TAVRIN_LAYER_INLINE typename L::V log1p(typename L::V x) {
  using V = typename L::V;
  const V zero = L::set(0.0);
  const V one = L::set(1.0);
  const auto number = L::eq(x, x);
  const V xn = L::select(number, x, zero);
  const V ax = L::abs(xn);
  const auto regular = L::both(L::lt(L::set(-1.0), xn), L::lt(xn, L::set(HUGE_VAL)));
  const auto series = L::lt(ax, L::set(kLog1pSeries));
  const auto linear = L::lt(ax, L::set(kLog1pLinear));
  V r = zero;
  if (!L::all(series)) {
    // 1 + x = u + e exactly; log1p x = log u + e/u.
    const V xu = L::select(series, one, L::select(regular, xn, one));
    const V u = L::add(one, xu);
    // e/u is dropped where u > 2^512 (it is below 2^-512 there, and its
    // quotient would underflow).
    const V e = L::select(L::lt(u, L::set(kLog1pLarge)), sum_error<L>(one, xu, u), zero);
    V hi, lo;
    log_parts<L>(u, hi, lo);
    r = L::add(hi, L::add(lo, L::div(e, u)));
  }
  if (L::any(series)) {
    V t, tl;
    log1p_parts<L>(L::select(linear, zero, L::select(series, xn, zero)), zero, t, tl);
    r = L::select(series, L::select(linear, xn, L::add(t, tl)), r);
  }
  if (!L::all(regular)) r = L::select(regular, r, log_special<L>(xn, L::set(-1.0)));
  const V nan = L::select(number, zero, x);
  return L::select(number, r, L::add(nan, nan));
}

}  // namespace TAVRIN_LAYER_LOG_NAMESPACE
}  // namespace tavrin_layer

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_LAYER_LOG_NAMESPACE

#endif  // TAVRIN_LAYER_LOG_EMIT
