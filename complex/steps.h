// SPDX-License-Identifier: MIT
// The operation order of the three routines, written once as templates over
// the value type: a double for the scalar routines (tavrin_subr.cpp), a vector
// of doubles for the batch kernels (batch.cpp), where lane i goes through the
// very operations the scalar routine applies to element i. A lane kit L gives,
// as functions (sizeless vectors have no operators): L::V the value type,
// L::set (a constant), L::add, L::sub, L::mul, L::div, the comparisons L::gt
// and L::ge, L::select (per lane), L::abs and L::saturating_multiple.
//
// The first part (constants, scalar helpers) is included once. The templates
// are emitted once for the scalar routines and, through Highway's
// foreach_target.h, once per instruction set inside that set's namespace, so
// that they compile with its target attributes.
#ifndef TAVRIN_SUBR_STEPS_H
#define TAVRIN_SUBR_STEPS_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "fused.h"  // ScalarBits, the scalar kit's plain operations

namespace tavrin {

// Bit-exact constants, each checked against its bit pattern at compile time.
#if defined(__GNUC__) || defined(__clang__)
#define TAVRIN_BITS_ARE(value, bits) \
  static_assert(__builtin_bit_cast(std::uint64_t, value) == (bits), #value)
#else
#define TAVRIN_BITS_ARE(value, bits) static_assert(sizeof(value) == 8, #value)
#endif

// The double nearest pi, 0x400921FB54442D18 = 3.141592653589793. Divisor for
// the quotient only.
constexpr double kPi = 0x1.921fb54442d18p+1;
TAVRIN_BITS_ARE(kPi, 0x400921FB54442D18u);

// pi split in three: P1 + P2 + P3 differs from pi by 8.7e-35. P1 has 27
// significant bits, so t*P1 is exact for |t| < 2^26; P2 has 25, so t*P2 is
// exact for |t| < 2^28.
// P1 = 0x400921FB54000000 = 3.1415926516056060791015625
constexpr double kPiHigh = 0x1.921fb54p+1;
TAVRIN_BITS_ARE(kPiHigh, 0x400921FB54000000u);
// P2 = 0x3E210B4610000000 = 1.98418714791870343105983920395374298095703125e-9
constexpr double kPiMid = 0x1.10b461p-29;
TAVRIN_BITS_ARE(kPiMid, 0x3E210B4610000000u);
// P3 = 0x3C6A62633145C06E = 1.1442377452219664e-17
constexpr double kPiLow = 0x1.a62633145c06ep-57;
TAVRIN_BITS_ARE(kPiLow, 0x3C6A62633145C06Eu);

// The range of the saturating multiple, INT32_MIN and INT32_MAX as doubles:
// 0xC1E0000000000000 = -2147483648.0, 0x41DFFFFFFFC00000 = 2147483647.0.
constexpr double kMultipleMin = -2147483648.0;
TAVRIN_BITS_ARE(kMultipleMin, 0xC1E0000000000000u);
constexpr double kMultipleMax = 2147483647.0;
TAVRIN_BITS_ARE(kMultipleMax, 0x41DFFFFFFFC00000u);

// Relative size of the last term at which the series stops,
// 0x3C9FB49140A1644F = 1.1e-16 (just under one half ulp, 2^-53 = 1.11e-16).
constexpr double kSeriesStop = 0x1.fb49140a1644fp-54;
TAVRIN_BITS_ARE(kSeriesStop, 0x3C9FB49140A1644Fu);

// Bound of the first path of _cchsh, |x| <= 0.5, where e^x - e^-x would
// cancel: 0x3FE0000000000000 = 0.5.
constexpr double kCchshDirect = 0.5;
TAVRIN_BITS_ARE(kCchshDirect, 0x3FE0000000000000u);

// Below this e^x cannot overflow (it does from 709.78): such arguments take
// the short path, which never needs x after the exponential.
// 0x4086280000000000 = 709.0
constexpr double kExpCannotOverflow = 709.0;
TAVRIN_BITS_ARE(kExpCannotOverflow, 0x4086280000000000u);

// Above this e^x is a normal double (e^-708 = 3.3e-308 > 2^-1022): only
// smaller arguments can meet a subnormal or zero exponential.
// 0xC086200000000000 = -708.0
constexpr double kExpStaysNormal = -708.0;
TAVRIN_BITS_ARE(kExpStaysNormal, 0xC086200000000000u);

// The smallest normal double, 0x0010000000000000 = 2^-1022.
constexpr double kSmallestNormal = 0x1p-1022;
TAVRIN_BITS_ARE(kSmallestNormal, 0x0010000000000000u);

// For x > 709: _exp(x) overflowed although x is finite (x in about (709.78,
// 710.48]); both values then come from h = _exp(x/2).
inline bool exp_overflowed(double x, double e) { return e == HUGE_VAL && std::isless(x, HUGE_VAL); }

// For x < -708: _exp(x) is below the smallest normal double (from about
// x = -708.40, and +0 from -745.13 and for -inf); both values then come from
// h = _exp(x/2).
inline bool exp_below_normal(double e) { return std::isless(e, kSmallestNormal); }

// The lane kit of a single double, over the ground floor's plain operations.
struct ScalarLanes : tavrin_fused::ScalarBits {
  // The quiet comparisons: a NaN operand gives false without raising invalid.
  // Made on the bit patterns, as integers ordered as the doubles are (-0 and
  // +0 equal): Clang 14 at -O3 for AVX-512 turns a quiet comparison whose
  // result feeds a selection into a signalling masked one, whatever the
  // floating-point exception pragma.
  static bool gt(double a, double b) { return ordered(a, b) && key(a) > key(b); }
  static bool ge(double a, double b) { return ordered(a, b) && key(a) >= key(b); }
  static std::int64_t key(double v) {
    std::int64_t i;
    std::memcpy(&i, &v, sizeof i);
    return i >= 0 ? i : INT64_MIN - i;
  }
  static bool ordered(double a, double b) {
    return (bits(a) & 0x7FFFFFFFFFFFFFFFu) <= 0x7FF0000000000000u &&
           (bits(b) & 0x7FFFFFFFFFFFFFFFu) <= 0x7FF0000000000000u;
  }
  static double abs(double v) { return std::fabs(v); }
  // q truncated toward zero into a 32-bit integer, saturating: q >= 2^31 - 1
  // gives 2^31 - 1, q below -2^31 and NaN give -2^31. Only in-range values
  // reach the conversion, so it is defined for every double. The vector form
  // (batch.cpp) clamps and truncates in doubles, to the same value.
  static double saturating_multiple(double q) {
    if (std::isgreaterequal(q, kMultipleMax)) return kMultipleMax;
    if (std::isgreaterequal(q, kMultipleMin))
      return static_cast<double>(static_cast<std::int32_t>(q));
    return kMultipleMin;
  }
};

}  // namespace tavrin

#endif  // TAVRIN_SUBR_STEPS_H

// ---- the templates, once per instruction set ---------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_SUBR_STEPS_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_SUBR_STEPS_TEMPLATES
#undef TAVRIN_SUBR_STEPS_TEMPLATES
#else
#define TAVRIN_SUBR_STEPS_TEMPLATES
#endif
#define TAVRIN_SUBR_STEPS_EMIT
#endif
#elif !defined(TAVRIN_SUBR_STEPS_SCALAR)
#define TAVRIN_SUBR_STEPS_SCALAR
#define TAVRIN_SUBR_STEPS_EMIT
#endif

#ifdef TAVRIN_SUBR_STEPS_EMIT
#undef TAVRIN_SUBR_STEPS_EMIT

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_SUBR_STEPS_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_SUBR_STEPS_NAMESPACE scalar
#endif

namespace tavrin {
namespace TAVRIN_SUBR_STEPS_NAMESPACE {

// ---- reduction modulo pi -----------------------------------------------

// x minus the nearest multiple of pi: the body of _redupi, also the first
// step of _ctans.
template <class L>
inline typename L::V reduce_pi(typename L::V x) {
  using V = typename L::V;
  V q = L::div(x, L::set(kPi));
  // Rounds to nearest, halves away from zero, through a rounded addition:
  // 0.5 - 2^-54 + 0.5 rounds to 1.0. Below zero, and for NaN, -0.5 is added,
  // which is q - 0.5 exactly.
  q = L::add(q, L::select(L::ge(q, L::set(0.0)), L::set(0.5), L::set(-0.5)));
  // The multiple t: q truncated toward zero, saturating at 32 bits.
  const V t = L::saturating_multiple(q);
  V r = L::sub(x, L::mul(t, L::set(kPiHigh)));
  r = L::sub(r, L::mul(t, L::set(kPiMid)));
  r = L::sub(r, L::mul(t, L::set(kPiLow)));
  return r;
}

// ---- the tangent-denominator series -------------------------------------

// The series' squares X = x*x, x = reduce_pi(2|a|), and Y = y*y, y = 2|b|.
template <class L>
inline void series_squares(typename L::V a, typename L::V b, typename L::V& xx, typename L::V& yy) {
  const typename L::V x = reduce_pi<L>(L::abs(L::add(a, a)));
  const typename L::V y = L::abs(L::add(b, b));
  xx = L::mul(x, x);
  yy = L::mul(y, y);
}

// Two more factors of the factorial f (n and f are the same in every lane),
// then one more power of X and of Y.
template <class L>
inline void series_advance(double& n, double& f, typename L::V& px, typename L::V& py,
                           typename L::V xx, typename L::V yy) {
  n = n + 1.0;
  f = f * n;
  n = n + 1.0;
  f = f * n;
  px = L::mul(px, xx);
  py = L::mul(py, yy);
}

// One pass k: adds (Y^(2k-1) + X^(2k-1)) / (4k-2)! and (Y^(2k) - X^(2k)) /
// (4k)! to d and returns the stop quotient (Y^(2k) + X^(2k)) / (4k)! / d.
template <class L>
inline typename L::V series_pass(double& n, double& f, typename L::V& px, typename L::V& py,
                                 typename L::V& d, typename L::V xx, typename L::V yy) {
  series_advance<L>(n, f, px, py, xx, yy);
  d = L::add(d, L::div(L::add(py, px), L::set(f)));
  series_advance<L>(n, f, px, py, xx, yy);
  d = L::add(d, L::div(L::sub(py, px), L::set(f)));
  return L::div(L::div(L::add(py, px), L::set(f)), d);
}

// Whether the series goes on after a pass with stop quotient rel: false once
// the term is at most 1.1e-16 of the sum, and for NaN.
template <class L>
inline auto series_goes_on(typename L::V rel) {
  return L::gt(L::abs(rel), L::set(kSeriesStop));
}

// ---- the hyperbolic pair from an exponential ----------------------------

// From e = _exp(x): ei = 0.5/e, e = 0.5*e, sinh = e - ei, cosh = e + ei.
template <class L>
inline void pair_from_exp(typename L::V e, typename L::V& c, typename L::V& s) {
  const typename L::V ei = L::div(L::set(0.5), e);
  e = L::mul(L::set(0.5), e);
  s = L::sub(e, ei);
  c = L::add(e, ei);
}

// Where _exp(x) overflows for a finite x: e^x/2 = (0.5*h)*h, h = _exp(x/2);
// 0.5*h is exact and the product rounds once. Both values.
template <class L>
inline typename L::V half_exp_from_half(typename L::V h) {
  return L::mul(L::mul(L::set(0.5), h), h);
}

// Where _exp(x) is below the smallest normal: e^-x/2 = (0.5/h)/h, h =
// _exp(x/2) a normal double. e/2 is then below half an ulp of it, so it is
// what e/2 + 0.5/e and -(e/2 - 0.5/e) round to, and no subnormal is computed
// with: cosh is this, sinh its negation.
template <class L>
inline typename L::V half_exp_neg_from_half(typename L::V h) {
  return L::div(L::div(L::set(0.5), h), h);
}

}  // namespace TAVRIN_SUBR_STEPS_NAMESPACE
}  // namespace tavrin

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_SUBR_STEPS_NAMESPACE

#endif  // TAVRIN_SUBR_STEPS_EMIT
