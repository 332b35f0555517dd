// SPDX-License-Identifier: MIT
// The arithmetic of the complex functions, written once as templates over the
// value type: a double for the scalar functions (tavrin_complex.cpp), and a
// vector of doubles where lane i goes through the very operations the scalar
// function applies to element i. A lane kit L gives, as functions (sizeless
// vectors have no operators): L::V the value type, L::M its mask, L::set (a
// constant), L::add, L::sub, L::mul, L::div, the comparisons L::lt, L::le,
// L::gt, L::ge and L::ne, L::select (per lane), L::both (masks'
// conjunction), L::abs, L::neg, L::copysign, L::min, L::max,
// L::round_to_integer and L::pow2. The calls of the math layer and of the
// support routines, and the choice of path, stay with the caller.
//
// The first part (constants, the scalar lane kit) is included once; the
// templates once for the scalar functions and, through Highway's
// foreach_target.h, once per instruction set inside that set's namespace.
#ifndef TAVRIN_FUNCTION_STEPS_H
#define TAVRIN_FUNCTION_STEPS_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "fp_rules.h"
#include "fused.h"

namespace tavrin_fn {

// Bit-exact constants, each checked against its bit pattern at compile time.
#if defined(__GNUC__) || defined(__clang__)
#define TAVRIN_FN_BITS_ARE(value, bits) \
  static_assert(__builtin_bit_cast(std::uint64_t, value) == (bits), #value)
#else
#define TAVRIN_FN_BITS_ARE(value, bits) static_assert(sizeof(value) == 8, #value)
#endif

// Below this |t|, cosh t rounds to 1 and sinh t to t (t^2/2 < 2^-55), and
// likewise cos t to 1 and sin t to t: 0x3E40000000000000 = 2^-27.
constexpr double kLinear = 0x1p-27;
TAVRIN_FN_BITS_ARE(kLinear, 0x3E40000000000000u);

// Above this |b| tanh 2b rounds to 1 and cos 2a no longer moves
// cos 2a + cosh 2b: both relative terms are below 2 e^-40 = 8.5e-18, under a
// sixth of an ulp. 0x4034000000000000 = 20.0
constexpr double kTanhSaturated = 20.0;
TAVRIN_FN_BITS_ARE(kTanhSaturated, 0x4034000000000000u);

// Up to this |b| the saturated real part takes e^-2|b| from one exponential
// (a normal double while 2|b| <= 708); beyond it from e^-|b| twice, so that
// only the last product rounds into the subnormals. 0x4076200000000000 = 354.0
constexpr double kExpTwiceNormal = 354.0;
TAVRIN_FN_BITS_ARE(kExpTwiceNormal, 0x4076200000000000u);

// Where cos 2a + cosh 2b is below 1 with cos 2a below -1/2, the sum has lost
// at least a bit to cancellation: the denominator then comes from the series.
// cos 2a < -1/2 keeps the reduced 2|a| within pi/3 of an odd multiple of pi,
// so the series sums cosh 2b + cos 2a. 0x3FF0000000000000 = 1.0,
// 0xBFE0000000000000 = -0.5
constexpr double kDenominatorCancels = 1.0;
TAVRIN_FN_BITS_ARE(kDenominatorCancels, 0x3FF0000000000000u);
constexpr double kCos2aNearOddMultiple = -0.5;
TAVRIN_FN_BITS_ARE(kCos2aNearOddMultiple, 0xBFE0000000000000u);

// Up to this |a| the reduction of 2|a| inside the series is exact to well
// below an ulp of cos 2a (2|a| <= 2^27 < 2^26 pi). 0x4190000000000000 = 2^26
constexpr double kSeriesReduces = 0x1p26;
TAVRIN_FN_BITS_ARE(kSeriesReduces, 0x4190000000000000u);

// The series serves as the denominator only where the reduction of 2|a|
// inside it is exact enough: its result x = 2a - k pi carries an absolute
// error from the rounding of t*P3 and the split of pi of at most k * 1.4e-33
// < (|a| + 2) 9e-34, which moves X = x^2, and so the sum d, by 2|x| times
// that; near the pole |x| is |sin 2a|. The series serves where d >= |sin 2a|
// (|a| + 2) 2^-52, so that this is below 2^-56 of d. 0x3CB0000000000000 =
// 2^-52
constexpr double kSeriesRelative = 0x1p-52;
TAVRIN_FN_BITS_ARE(kSeriesRelative, 0x3CB0000000000000u);

// pi in the three parts the series' reduction of 2|a| removes, t P1, t P2
// and t P3 in turn, and 1/pi rounded; P3 split in two, and P4 = pi - (P1 + P2
// + P3) to 4.4e-51, to recompute what that reduction rounds away
// (pole_reduction). P1 = 0x400921FB54000000, P2 = 0x3E210B4610000000,
// P3 = 0x3C6A62633145C06E = P3hi + P3lo with P3hi = 0x3C6A626330000000 (25
// bits) and P3lo = 0x3AA45C06E0000000, P4 = 0x38DCD129024E088A,
// 1/pi = 0x3FD45F306DC9C883
constexpr double kPiHigh = 0x1.921fb54p+1;
TAVRIN_FN_BITS_ARE(kPiHigh, 0x400921FB54000000u);
constexpr double kPiMid = 0x1.10b461p-29;
TAVRIN_FN_BITS_ARE(kPiMid, 0x3E210B4610000000u);
constexpr double kPiLow = 0x1.a62633145c06ep-57;
TAVRIN_FN_BITS_ARE(kPiLow, 0x3C6A62633145C06Eu);
constexpr double kPiLowHigh = 0x1.a62633p-57;
TAVRIN_FN_BITS_ARE(kPiLowHigh, 0x3C6A626330000000u);
constexpr double kPiLowLow = 0x1.45c06ep-85;
TAVRIN_FN_BITS_ARE(kPiLowLow, 0x3AA45C06E0000000u);
constexpr double kPiRest = 0x1.cd129024e088ap-114;
TAVRIN_FN_BITS_ARE(kPiRest, 0x38DCD129024E088Au);
constexpr double kInvPi = 0x1.45f306dc9c883p-2;
TAVRIN_FN_BITS_ARE(kInvPi, 0x3FD45F306DC9C883u);

// Near a pole, with |x| and |2b| at most this (x the reduced 2|a|), sin 2a
// and sinh 2b come from their Taylor polynomials to the ninth power: the
// first term left out is below 2^-75 of the sum. The region holds every
// point within 1e-2 of a pole in both parts. 0x3FA0000000000000 = 2^-5
constexpr double kPoleNear = 0x1p-5;
TAVRIN_FN_BITS_ARE(kPoleNear, 0x3FA0000000000000u);
// ... and with |x| at least (|a| + 2) times this: x + lo (pole_reduction),
// within |t| 2e-41 of 2|a| - t pi, is then exact to 2^-65 of x, so that sin
// 2a comes from it. Doubles nearer a pole than that are rare (the nearest
// to a multiple of pi up to 2^26 pi is 3.1e-27 from it) and take the
// regular path. 0x3B90000000000000 = 2^-70
constexpr double kPoleExact = 0x1p-70;
TAVRIN_FN_BITS_ARE(kPoleExact, 0x3B90000000000000u);
// 1/3!, 1/5!, 1/7!, 1/9!, each rounded to nearest:
// 0x3FC5555555555555, 0x3F81111111111111, 0x3F2A01A01A01A01A,
// 0x3EC71DE3A556C734
constexpr double kTaylor3 = 0x1.5555555555555p-3;
TAVRIN_FN_BITS_ARE(kTaylor3, 0x3FC5555555555555u);
constexpr double kTaylor5 = 0x1.1111111111111p-7;
TAVRIN_FN_BITS_ARE(kTaylor5, 0x3F81111111111111u);
constexpr double kTaylor7 = 0x1.a01a01a01a01ap-13;
TAVRIN_FN_BITS_ARE(kTaylor7, 0x3F2A01A01A01A01Au);
constexpr double kTaylor9 = 0x1.71de3a556c734p-19;
TAVRIN_FN_BITS_ARE(kTaylor9, 0x3EC71DE3A556C734u);

// Up to this |a| the double 2a is finite; beyond it sin 2a and cos 2a come
// from sin a and cos a. 0x7FD0000000000000 = 2^1022
constexpr double kDoubleAngleFinite = 0x1p1022;
TAVRIN_FN_BITS_ARE(kDoubleAngleFinite, 0x7FD0000000000000u);

// e^x is a normal double for x in [-708, 709] (the support routine's own
// thresholds): the plain exponential serves there. 0xC086200000000000 =
// -708.0, 0x4086280000000000 = 709.0
constexpr double kExpLow = -708.0;
TAVRIN_FN_BITS_ARE(kExpLow, 0xC086200000000000u);
constexpr double kExpHigh = 709.0;
TAVRIN_FN_BITS_ARE(kExpHigh, 0x4086280000000000u);

// Outside [kExpLow, kExpHigh] e^x is taken as E 2^k and x is first clamped:
// e^-782 < 2^-1128 makes every product with a cosine or sine round to 0, and
// e^1460/2 times the smallest subnormal, 2^-1074, exceeds 2^1030, so every
// product with a nonzero one overflows. 0xC088700000000000 = -782.0,
// 0x4096D00000000000 = 1460.0
constexpr double kExpClampLow = -782.0;
TAVRIN_FN_BITS_ARE(kExpClampLow, 0xC088700000000000u);
constexpr double kExpClampHigh = 1460.0;
TAVRIN_FN_BITS_ARE(kExpClampHigh, 0x4096D00000000000u);

// ln 2 in two parts (Cody and Waite): the high part has 32 significant bits,
// so k*kLn2High is exact for |k| < 2^20 and x - k*kLn2High is exact.
// 0x3FE62E42FEE00000 = 0.693147180369123816490
constexpr double kLn2High = 0x1.62e42feep-1;
TAVRIN_FN_BITS_ARE(kLn2High, 0x3FE62E42FEE00000u);
// 0x3DEA39EF35793C76 = 1.90821492927058770002e-10
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
TAVRIN_FN_BITS_ARE(kLn2Low, 0x3DEA39EF35793C76u);
// 0x3FF71547652B82FE = 1.4426950408889634 (1 / ln 2)
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
TAVRIN_FN_BITS_ARE(kInvLn2, 0x3FF71547652B82FEu);

// 0x4338000000000000 = 1.5 * 2^52: adding and subtracting it rounds a double
// of magnitude below 2^51 to the nearest integer (ties to even).
constexpr double kRoundToInteger = 0x1.8p+52;
TAVRIN_FN_BITS_ARE(kRoundToInteger, 0x4338000000000000u);

// The first power of two applied to E: 2^1000 where x > 0 (E 2^1000 times a
// cosine or sine stays normal down to the smallest subnormal factor), and
// 2^(k+1000) where x < 0, followed by 2^-1000 in two halves, the last of which
// rounds once into the subnormals. 0x408F400000000000 = 1000.0
constexpr double kFirstScale = 1000.0;
TAVRIN_FN_BITS_ARE(kFirstScale, 0x408F400000000000u);

// Up to this |t| _cchsh calls _cosh and _sinh, beyond it _exp (tavrin_subr.h):
// the batch forms give it the arguments of each path apart, which changes the
// time only. 0x3FE0000000000000 = 0.5
constexpr double kCchshCallsCoshSinh = 0.5;
TAVRIN_FN_BITS_ARE(kCchshCallsCoshSinh, 0x3FE0000000000000u);

// The functions compute in round to nearest whatever the caller's mode, so
// that their results do not depend on it: each of their operations is
// defined rounded to nearest, and so are the layer's functions they call.
using tavrin::RoundToNearest;

// The lane kit of a single double, over the ground floor's plain operations.
struct ScalarLanes : tavrin_fused::ScalarBits {
  static bool lt(double a, double b) { return a < b; }
  static bool le(double a, double b) { return a <= b; }
  static bool gt(double a, double b) { return a > b; }
  static bool ge(double a, double b) { return a >= b; }
  static bool ne(double a, double b) { return a != b; }
  static bool both(bool m, bool n) { return m && n; }
  static double abs(double v) { return std::fabs(v); }
  // Exact products by Dekker's algorithm (the scalar functions are compiled
  // once, for the baseline): the fused operation's bits wherever the
  // product is exact.
  static constexpr bool kFusedInstruction = false;
  static double copysign(double magnitude, double sign) { return std::copysign(magnitude, sign); }
  static double min(double a, double b) { return a < b ? a : b; }
  static double max(double a, double b) { return a > b ? a : b; }
  static double round_to_integer(double v) { return (v + kRoundToInteger) - kRoundToInteger; }
  // 2^k for an integer-valued k in [-1022, 1023], from its bit pattern.
  static double pow2(double k) {
    const std::uint64_t bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(k) + 1023)
                               << 52;
    double p;
    std::memcpy(&p, &bits, sizeof p);
    return p;
  }
};

}  // namespace tavrin_fn

#endif  // TAVRIN_FUNCTION_STEPS_H

// ---- the templates, once per instruction set ---------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_FUNCTION_STEPS_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_FUNCTION_STEPS_TEMPLATES
#undef TAVRIN_FUNCTION_STEPS_TEMPLATES
#else
#define TAVRIN_FUNCTION_STEPS_TEMPLATES
#endif
#define TAVRIN_FUNCTION_STEPS_EMIT
#endif
#elif !defined(TAVRIN_FUNCTION_STEPS_SCALAR)
#define TAVRIN_FUNCTION_STEPS_SCALAR
#define TAVRIN_FUNCTION_STEPS_EMIT
#endif

#ifdef TAVRIN_FUNCTION_STEPS_EMIT
#undef TAVRIN_FUNCTION_STEPS_EMIT

#include "fused.h"  // its templates for the same target

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_FUNCTION_STEPS_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_FUNCTION_STEPS_NAMESPACE scalar
#endif

namespace tavrin_fn {
namespace TAVRIN_FUNCTION_STEPS_NAMESPACE {

// ---- the linear range -------------------------------------------------------

// Where cosh t and sinh t round to 1 and t, and cos t and sin t to 1 and t
// (kLinear): the pairs are then taken without a call.
template <class L>
inline typename L::M is_linear(typename L::V t) {
  return L::lt(L::abs(t), L::set(kLinear));
}

// ---- e^x as E 2^k, for x outside [kExpLow, kExpHigh] --------------------

// The reduced argument r = x - k ln 2, |r| <= ln 2 / 2, of the clamped x, and
// the integer k; E = exp(r) is then the caller's call. x - k*kLn2High is exact
// (Sterbenz), so r carries one rounding, 2^-54 absolute: E is within 0.3 ulp
// of the exact e^r before the exponential's own error.
template <class L>
inline typename L::V exp_reduce(typename L::V x, typename L::V& k) {
  using V = typename L::V;
  const V xc = L::min(L::max(x, L::set(kExpClampLow)), L::set(kExpClampHigh));
  k = L::round_to_integer(L::mul(xc, L::set(kInvLn2)));
  return L::sub(L::sub(xc, L::mul(k, L::set(kLn2High))), L::mul(k, L::set(kLn2Low)));
}

// E 2^k t, rounded once where it is normal: E 2^k1 is exact, its product with
// t (a cosine or sine, |t| <= 1) rounds once, and the two powers of two after
// it are exact but for the last, which may round into the subnormals or
// overflow. k1 = 1000 where k > 0 (k <= 2107), else k + 1000 (k >= -1129);
// the rest, k - k1, is split in halves no larger than 554 in magnitude.
template <class L>
inline typename L::V exp_scaled_times(typename L::V e, typename L::V k, typename L::V t) {
  using V = typename L::V;
  const V k1 =
      L::select(L::gt(k, L::set(0.0)), L::set(kFirstScale), L::add(k, L::set(kFirstScale)));
  const V rest = L::sub(k, k1);
  const V k2 = L::round_to_integer(L::mul(rest, L::set(0.5)));
  const V k3 = L::sub(rest, k2);
  return L::mul(L::mul(L::mul(L::mul(e, L::pow2(k1)), t), L::pow2(k2)), L::pow2(k3));
}

// h cos y and h sin y, h = e^x (or e^x / 2 with k one less), each as E 2^k.
template <class L>
inline void exp_scaled_parts(typename L::V e, typename L::V k, typename L::V cy, typename L::V sy,
                             typename L::V& re, typename L::V& im) {
  re = exp_scaled_times<L>(e, k, cy);
  im = exp_scaled_times<L>(e, k, sy);
}

// The scale of e^x / 2 from that of e^x.
template <class L>
inline typename L::V exp_halved_scale(typename L::V k) {
  return L::sub(k, L::set(1.0));
}

// ---- symmetry ----------------------------------------------------------------

// The functions are computed at |a| + i|b| (exp at a + i|b|) and the signs
// put back by parity, so that f(conj z) = conj f(z), and f(-z) = -f(z) or
// f(z), hold bit for bit whatever the layer's own symmetry. The sign is that
// of the sign bit (a NaN's included); the products with +-1 are exact in
// every rounding mode.
template <class L>
inline typename L::V sign_of(typename L::V s) {
  return L::copysign(L::set(1.0), s);
}

// tan and sinh (and through the rotations tanh and sin): the real part odd
// in a and even in b, the imaginary part even in a and odd in b.
template <class L>
inline void odd_parity(typename L::V a, typename L::V b, typename L::V& re, typename L::V& im) {
  re = L::mul(sign_of<L>(a), re);
  im = L::mul(sign_of<L>(b), im);
}

// cosh (and cos): the real part even in both, the imaginary part odd in each.
template <class L>
inline void even_parity(typename L::V a, typename L::V b, typename L::V&, typename L::V& im) {
  im = L::mul(L::mul(sign_of<L>(a), sign_of<L>(b)), im);
}

// exp: the imaginary part odd in b.
template <class L>
inline void exp_parity(typename L::V, typename L::V b, typename L::V&, typename L::V& im) {
  im = L::mul(sign_of<L>(b), im);
}

// ---- products with cos y and sin y ------------------------------------------

// p cos y + i q sin y: (cosh x, sinh x) for cosh, (sinh x, cosh x) for sinh,
// (e^x, e^x) for exp.
template <class L>
inline void times_cis(typename L::V p, typename L::V q, typename L::V cy, typename L::V sy,
                      typename L::V& re, typename L::V& im) {
  re = L::mul(p, cy);
  im = L::mul(q, sy);
}

// ---- rotations by i ---------------------------------------------------------

// i(re + i im) = -im + i re: the argument of cosh, sinh and tan for cos, sin
// and tanh.
template <class L>
inline void times_i(typename L::V re, typename L::V im, typename L::V& out_re,
                    typename L::V& out_im) {
  out_re = L::neg(im);
  out_im = re;
}

// -i(re + i im) = im - i re: the value of sin and tanh from that of sinh and
// tan.
template <class L>
inline void times_minus_i(typename L::V re, typename L::V im, typename L::V& out_re,
                          typename L::V& out_im) {
  out_re = im;
  out_im = L::neg(re);
}

// ---- the tangent ----------------------------------------------------------

// The argument of the double-angle functions: 2a, 2b (exact).
template <class L>
inline typename L::V doubled(typename L::V t) {
  return L::add(t, t);
}

// The denominator cos 2a + cosh 2b.
template <class L>
inline typename L::V tan_denominator(typename L::V c2a, typename L::V ch) {
  return L::add(c2a, ch);
}

// Where the denominator d = cos 2a + cosh 2b has cancelled (see
// kDenominatorCancels).
template <class L>
inline typename L::M tan_cancels(typename L::V d, typename L::V c2a) {
  return L::both(L::lt(d, L::set(kDenominatorCancels)), L::lt(c2a, L::set(kCos2aNearOddMultiple)));
}

// Whether the saturated real part applies e^-|b| twice (|b| > 354).
template <class L>
inline typename L::M tan_exp_twice(typename L::V b) {
  return L::gt(L::abs(b), L::set(kExpTwiceNormal));
}

// The exponential's argument of the saturated real part: -2|b|, or -|b|
// where it is applied twice (|b| * 2 is not formed there, where it could
// overflow); 0 where a = 0, whose real part 2 sin 0 e^0 = +0 has the bits of
// 2 sin 0 e^-2|b| without the underflow of e^-2|b| beyond |b| = 354 (the
// exact part is 0).
template <class L>
inline typename L::V tan_saturated_exp_arg(typename L::V a, typename L::V b, typename L::M twice) {
  const typename L::V bb = L::abs(b);
  const typename L::V arg = L::neg(L::mul(bb, L::select(twice, L::set(1.0), L::set(2.0))));
  return L::select(L::ne(a, L::set(0.0)), arg, L::set(0.0));
}

// The imaginary part where tanh 2b has saturated: +-1, the sign of b.
template <class L>
inline typename L::V tan_saturated_imag(typename L::V b) {
  return L::copysign(L::set(1.0), b);
}

// sin 2a and cos 2a from s = sin a, c = cos a, where 2a overflows:
// 2 s c and (c - s)(c + s).
template <class L>
inline void double_angle(typename L::V s, typename L::V c, typename L::V& s2, typename L::V& c2) {
  s2 = L::mul(L::add(s, s), c);
  c2 = L::mul(L::sub(c, s), L::add(c, s));
}

// tan(a + ib) = (sin 2a + i sinh 2b) / d, d = cos 2a + cosh 2b (or the
// series' value of it).
template <class L>
inline void tan_from_denominator(typename L::V s2a, typename L::V sh, typename L::V d,
                                 typename L::V& re, typename L::V& im) {
  re = L::div(s2a, d);
  im = L::div(sh, d);
}

// Whether the series' value d is the denominator to its own accuracy (see
// kSeriesRelative): d >= |sin 2a| (|a| + 2) 2^-52.
template <class L>
inline typename L::M tan_series_serves(typename L::V a, typename L::V s2a, typename L::V d) {
  return L::ge(
      d, L::mul(L::mul(L::abs(s2a), L::add(L::abs(a), L::set(2.0))), L::set(kSeriesRelative)));
}

// u + v = s + e exactly (Knuth's two-sum), and u*v and v*v as p + e exactly
// (the kit's fused operation's error term, or Dekker's product): fused.h.
// Each use keeps the product within the range where both are exact
// (2^-968 <= |u*v| < 2^1023), so that every kit gives the same bits.
using tavrin_fused::TAVRIN_FUNCTION_STEPS_NAMESPACE::exact_product;
using tavrin_fused::TAVRIN_FUNCTION_STEPS_NAMESPACE::exact_square;
using tavrin_fused::TAVRIN_FUNCTION_STEPS_NAMESPACE::sum_error;

// Where |b| <= 2^-28 |cos a|: tan(a + ib) = (sin a cos a + i sinh b cosh b)
// / (cos^2 a + sinh^2 b) is then tan a + i b / cos^2 a to 2^-55 relative
// (sinh b = b and cosh b = 1 to 2^-57, (sinh b / cos a)^2 < 2^-56), which
// cancels nowhere: sin a / cos a, and b / cos^2 a with cos^2 a exact as a
// double-double and the quotient's remainder taken back, so that it rounds
// once (and once only into the subnormals), from the layer's sin a and
// cos a. 0x3E30000000000000 = 2^-28
constexpr double kTinyImaginary = 0x1p-28;
TAVRIN_FN_BITS_ARE(kTinyImaginary, 0x3E30000000000000u);
// 0x07B0000000000000 = 2^-900, 0x4C70000000000000 = 2^200,
// 0x3370000000000000 = 2^-200
constexpr double kTinyScaled = 0x1p-900;
TAVRIN_FN_BITS_ARE(kTinyScaled, 0x07B0000000000000u);
constexpr double kTinyScale = 0x1p200;
TAVRIN_FN_BITS_ARE(kTinyScale, 0x4C70000000000000u);
constexpr double kTinyUnscale = 0x1p-200;
TAVRIN_FN_BITS_ARE(kTinyUnscale, 0x3370000000000000u);
template <class L>
inline typename L::M tan_tiny_b_serves(typename L::V b, typename L::V ca) {
  return L::le(L::abs(b), L::mul(L::abs(ca), L::set(kTinyImaginary)));
}
template <class L>
inline void tan_tiny_b(typename L::V sa, typename L::V ca, typename L::V b, typename L::V& re,
                       typename L::V& im) {
  using V = typename L::V;
  re = L::div(sa, ca);
  // b below 2^-900 scaled by 2^200 first, and the quotient back after, so
  // that the double-double steps stay normal.
  const typename L::M small = L::lt(L::abs(b), L::set(kTinyScaled));
  const V bs = L::mul(b, L::select(small, L::set(kTinyScale), L::set(1.0)));
  V cc, ce, p, e;
  exact_square<L>(ca, cc, ce);
  const V q = L::div(bs, cc);
  exact_product<L>(q, cc, p, e);
  // bs - q (cc + ce), to far below an ulp of q cc: bs - p is exact.
  const V rest = L::sub(L::sub(L::sub(bs, p), e), L::mul(q, ce));
  im = L::mul(L::add(q, L::div(rest, cc)), L::select(small, L::set(kTinyUnscale), L::set(1.0)));
}

// The reduction of 2|a| that the series makes, for |a| <= 2^26: x = ((2|a| -
// t P1) - t P2) - t P3 with t = 2|a|/pi rounded (near a pole, where 2|a| is
// within pi/3 of an odd multiple of pi, that multiple, however computed),
// and lo with x + lo = 2|a| - t pi to within |t| 2e-41. The first two steps
// are exact while |x| < 1 (Sterbenz; then t P2, a multiple of 2^-53, leaves
// a result that fits), so wherever the pole path applies; lo takes back the
// rounding of the last (Knuth's two-sum), that of t P3 (t P3hi is exact, and
// so is its difference from t P3 rounded), and t P4.
template <class L>
inline void pole_reduction(typename L::V a, typename L::V& t, typename L::V& x, typename L::V& lo) {
  using V = typename L::V;
  const V ta = L::abs(L::add(a, a));
  t = L::round_to_integer(L::mul(ta, L::set(kInvPi)));
  const V r = L::sub(L::sub(ta, L::mul(t, L::set(kPiHigh))), L::mul(t, L::set(kPiMid)));
  const V p = L::mul(t, L::set(kPiLow));
  x = L::sub(r, p);
  const V product_error =
      L::add(L::sub(L::mul(t, L::set(kPiLowHigh)), p), L::mul(t, L::set(kPiLowLow)));
  lo = L::sub(L::sub(sum_error<L>(r, L::neg(p), x), product_error), L::mul(t, L::set(kPiRest)));
}

// Whether a + ib is near a pole of tan as kPoleNear and kPoleExact have it:
// t odd, |x| and |2b| at most 2^-5, |x| at least (|a| + 2) 2^-70, and |2b|
// above 2^-29 |x|. t/2 is a half-integer where t is odd, and rounds to an
// even neighbour. Below that |2b|, |b| <= 2^-30 |x| <= 2^-28 |cos a| (|cos a|
// = |sin(x/2)| > 0.49 |x| there): tan_tiny_b serves, more accurately than
// the series.
// 0x41C0000000000000 = 2^29
constexpr double kPoleTinyBScale = 0x1p29;
TAVRIN_FN_BITS_ARE(kPoleTinyBScale, 0x41C0000000000000u);
template <class L>
inline typename L::M tan_pole_near(typename L::V a, typename L::V t, typename L::V x,
                                   typename L::V tb) {
  using V = typename L::V;
  const V h = L::mul(t, L::set(0.5));
  const V ax = L::abs(x);
  const V atb = L::abs(tb);
  const typename L::M exact = L::ge(ax, L::mul(L::add(L::abs(a), L::set(2.0)), L::set(kPoleExact)));
  // As |2b| 2^29 > |x|, |2b| capped at 1 (beyond the pole region anyway):
  // |x| 2^-29 could underflow.
  const typename L::M not_tiny =
      L::gt(L::mul(L::min(atb, L::set(1.0)), L::set(kPoleTinyBScale)), ax);
  return L::both(L::both(L::both(L::ne(L::round_to_integer(h), h), exact), not_tiny),
                 L::both(L::le(ax, L::set(kPoleNear)), L::le(atb, L::set(kPoleNear))));
}

// v P(v^2), the terms of sin v (odd signs alternate) or sinh v after the
// first, for |v| <= kPoleNear.
template <class L>
inline typename L::V taylor_rest(typename L::V v, bool alternate) {
  using V = typename L::V;
  const V vv = L::mul(v, v);
  const V c3 = L::set(alternate ? -kTaylor3 : kTaylor3);
  const V c7 = L::set(alternate ? -kTaylor7 : kTaylor7);
  // Horner's scheme from the last coefficient.
  const V from7 = L::add(c7, L::mul(vv, L::set(kTaylor9)));
  const V from5 = L::add(L::set(kTaylor5), L::mul(vv, from7));
  const V p = L::mul(vv, L::add(c3, L::mul(vv, from5)));
  return L::mul(v, p);
}

// sin 2a near a pole, from the reduction: 2|a| = t pi + x + lo with t odd, so
// sin 2a = -sgn(a) sin(x + lo), and sin(x + lo) = x + (lo + (sin x - x)) to
// far below an ulp (lo cos x differs from lo by under 2^-10 lo).
template <class L>
inline typename L::V tan_pole_sin2a(typename L::V a, typename L::V x, typename L::V lo) {
  const typename L::V s = L::add(x, L::add(lo, taylor_rest<L>(x, true)));
  return L::neg(L::mul(L::copysign(L::set(1.0), a), s));
}

// sinh 2b near a pole (|2b| <= 2^-5): its Taylor polynomial.
template <class L>
inline typename L::V tan_pole_sinh2b(typename L::V tb) {
  return L::add(tb, taylor_rest<L>(tb, false));
}

// What the series' value d misses near a pole, to first order, from the
// rounding of its own first steps; d + tan_series_correction is the
// denominator. The series sums cosh y - cos x for y = 2|b| and x, lo from
// pole_reduction; its first term is (Y + X)/2 with X = x*x and Y = y*y.
// Taken back here:
// - lo: d(x) moves by sin x lo, and sin x = -sin 2|a| for odd t;
// - the roundings of X, Y and Y + X, halved.
// Each is up to half an ulp of the sum where its part dominates; the terms
// after the first are below X/12 + Y/12 of it, and their own roundings stay.
template <class L>
inline typename L::V tan_series_correction(typename L::V a, typename L::V tb, typename L::V s2a,
                                           typename L::V x, typename L::V lo) {
  using V = typename L::V;
  V xx, ex, yy, ey;
  exact_square<L>(x, xx, ex);
  exact_square<L>(L::abs(tb), yy, ey);
  const V es = sum_error<L>(yy, xx, L::add(yy, xx));
  return L::sub(L::mul(L::add(L::add(es, ex), ey), L::set(0.5)),
                L::mul(L::mul(L::copysign(L::set(1.0), a), s2a), lo));
}

// cos 2a + cosh 2b without cancellation, where the series does not reduce 2a
// well enough: 2 (cos^2 a + sinh^2 b), from ca = cos a and sb = sinh b, the
// squares exact as double-doubles and summed so that the sum rounds once.
// sinh b below 2^-480 is taken as 0: its square (below 2^-960) is far below
// an ulp of cos^2 a, which is above 1e-74, and outside the range where the
// exact products are exact on every kit.
// 0x21F0000000000000 = 2^-480
constexpr double kSquareNegligible = 0x1p-480;
TAVRIN_FN_BITS_ARE(kSquareNegligible, 0x21F0000000000000u);
template <class L>
inline typename L::V tan_far_denominator(typename L::V ca, typename L::V sb) {
  using V = typename L::V;
  V cc, ce, ss, se;
  exact_square<L>(ca, cc, ce);
  exact_square<L>(L::select(L::lt(L::abs(sb), L::set(kSquareNegligible)), L::set(0.0), sb), ss, se);
  const V sum = L::add(cc, ss);
  const V d = L::add(sum, L::add(L::add(sum_error<L>(cc, ss, sum), ce), se));
  return L::add(d, d);
}

// The real part where tanh 2b has saturated (|b| > 20): sin 2a / cosh 2b =
// 2 sin 2a e^-2|b|, with e = e^-2|b| (|b| <= 354), else e = e^-|b| applied
// twice. The imaginary part is +-1.
// (r * 1 where e is applied once: the product r * e is not formed there,
// where it could underflow.)
template <class L>
inline typename L::V tan_saturated_real(typename L::V s2a, typename L::V e, typename L::M twice) {
  const typename L::V r = L::mul(L::add(s2a, s2a), e);
  return L::mul(r, L::select(twice, e, L::set(1.0)));
}

}  // namespace TAVRIN_FUNCTION_STEPS_NAMESPACE
}  // namespace tavrin_fn

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_FUNCTION_STEPS_NAMESPACE

#endif  // TAVRIN_FUNCTION_STEPS_EMIT
