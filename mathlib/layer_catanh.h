// SPDX-License-Identifier: MIT
// The complex inverse hyperbolic tangent catanh(x + iy), written once as a
// template over a lane kit (layer_steps.h names the kit's operations; it
// calls the own layer's log1p and the parts of its log from layer_log.h, and
// its atan2 from layer_atan.h): tavrin_catanh and tavrin_catan on a vector
// of equal lanes, their array forms on whole vectors (functions/catanh.cpp),
// each lane through the same operations in the same order, so every target
// gives the same bits; on the plain scalar kit for the builds without
// Highway. catan(z) = -i catanh(iz) swaps the parts and changes signs only.
//
// Method: catanh is odd and catanh(conj z) = conj catanh z, so the parts
// are computed at x = |Re z|, y = |Im z| and the signs put back at the end
// (bit for bit symmetric). With a = max(x, y):
//   Re = (1/4) log1p(4x / D),   D = (1 - x)^2 + y^2 = |1 - z|^2,
//   Im = (1/2) atan2(2y, N),    N = 1 - x^2 - y^2,
// where a is in [2^-28, 2^28) and z is not within 2^-30 of 1 (in each
// part). N is summed in double-double from the exact squares (exact_square)
// by Knuth's sums (sum_error), so that it does not cancel near |z| = 1:
// there 1 - x^2 and its difference with y^2 are exact and only the squares'
// errors are left to add. D is a double-double too, 1 - x being split by
// Knuth's sum where it rounds (x < 1/2); x/D is rounded once from the
// quotient's remainder (one fused operation), and 4 (x/D) is exact, so that
// log1p's argument carries no more than half an ulp of error (log1p's
// condition number is below 1). On the real axis beyond 1 (y = +-0), N < 0
// and atan2(+0, N) = pi: Im = +-pi/2 with the sign of y, the two sides of
// the cut; Re = (1/4) log1p(4x/(x - 1)^2) = (1/2) log((x + 1)/(x - 1)).
//
// Near the branch point (|1 - x| and y below 2^-30) D may underflow and 4x/D
// overflow: there Re = log(4x)/4 - log|1 - z|/2, with log|1 - z| = log m +
// log1p((n/m)^2)/2 for m = max(|1 - x|, y), n = min (1 - x is exact); log m
// in double-double (log_parts), log(4x)/4 = log(2)/2 + log1p(x - 1)/4; the
// sum is led by -log(m)/2 >= 10.3, so its few roundings stay below an ulp.
// catanh(1 +- i0) = +inf +- i0 with divide-by-zero, from 1/0, apart.
//
// Huge a (>= 2^28): catanh z = i(+-pi/2) + 1/z + 1/(3z^3) + ..., and the
// third term is below 2^-56 of the second: Re = x/|z|^2, Im = pi/2 -
// y/|z|^2. The parts are scaled by 2^-600 where a > 2^490 (exact), |z|^2 =
// h + l from the exact squares, and x/|z|^2 rounded once from its remainder;
// where the smaller part is below 2^-60 of a its square is left out and
// Re = (x/a)/a. y/|z|^2 enters only where a <= 2^60 (beyond, it is below
// 2^-60 and pi/2 - it rounds to pi/2) and where y is not far below a.
//
// Tiny a (< 2^-28): catanh z = z + z^3/3 + ..., the second term below
// 2^-55 of each part: each part is its argument, which is the correctly
// rounded value. It is formed by v + v 2^-60 (which rounds to v), on v
// 2^100 for v < 2^-900 and scaled back by 2^-100 (subnormal v: by 2^-100 (1
// - 2^-53), which rounds to v): inexact for a nonzero part, underflow only
// for a subnormal one, as the exact values call for.
//
// Special values (C17 G.6.2.3), each lane substituted before the paths
// (every path runs on harmless values in the lanes that are not its own)
// and selected after: catanh(+-0 +- i0) = +-0 +- i0 (the tiny path);
// catanh(x + i inf) = +0 + i pi/2 for every x, a NaN x included (this
// library's choice of +0 there); catanh(+inf + iy) = +0 + i pi/2 for finite
// or infinite y; catanh(+inf + i NaN) = +0 + i NaN; catanh(+-0 + i NaN) =
// +-0 + i NaN; any other NaN part gives NaN + i NaN (invalid only for a
// signalling NaN); the signs by the symmetries. pi/2 there is atan2(1, 0)
// in its lanes only, which raises inexact. Only equality, which is
// quiet on every target, looks at a lane before its NaN is replaced.
// Flags: inexact where a part rounds; divide-by-zero only at +-1 +- i0;
// never overflow; underflow only where a part is subnormal (and inexact).
// The operations assume round to nearest; the callers set it.
//
// Accuracy (tools/unary_report against MPC, 10^6 points in each of eight
// sets): at most 1.47 ulp per part, the worst from log1p's and atan2's
// rounded arguments (docs/complex.md, tavrin_catanh(3)).
#ifndef TAVRIN_LAYER_CATANH_H
#define TAVRIN_LAYER_CATANH_H

#include "layer_steps.h"  // TAVRIN_LAYER_BITS_ARE, TAVRIN_LAYER_INLINE, the scalar kit

namespace tavrin_layer {

// The main path's range of a = max(x, y): [2^-28, 2^28), 0x3E30000000000000
// and 0x41B0000000000000.
constexpr double kCatanhTiny = 0x1p-28;
TAVRIN_LAYER_BITS_ARE(kCatanhTiny, 0x3E30000000000000u);
constexpr double kCatanhHuge = 0x1p28;
TAVRIN_LAYER_BITS_ARE(kCatanhHuge, 0x41B0000000000000u);
// |1 - x| and y below this take the branch point's path: 2^-30
// (0x3E10000000000000); D >= 2^-60 elsewhere on the main path.
constexpr double kCatanhNear = 0x1p-30;
TAVRIN_LAYER_BITS_ARE(kCatanhNear, 0x3E10000000000000u);
// A part below this leaves the squares (its square would be below 2^-968,
// outside exact_square's range, and is below 2^-908 of 1 - x^2 or D there):
// 2^-484, 0x21B0000000000000.
constexpr double kCatanhNoSquare = 0x1p-484;
TAVRIN_LAYER_BITS_ARE(kCatanhNoSquare, 0x21B0000000000000u);
// x below this is scaled by 2^600 for x/D and the quotient by 2^-600, and
// D's low part below it is left out (below 2^-240 of D): so that the
// remainder's operands stay within fused.h's range and its terms normal.
// 2^-300 = 0x2D30000000000000, 2^600 = 0x6570000000000000, 2^-600 =
// 0x1A70000000000000.
constexpr double kCatanhSmall = 0x1p-300;
TAVRIN_LAYER_BITS_ARE(kCatanhSmall, 0x2D30000000000000u);
constexpr double kCatanhUp = 0x1p600;
TAVRIN_LAYER_BITS_ARE(kCatanhUp, 0x6570000000000000u);
constexpr double kCatanhDown = 0x1p-600;
TAVRIN_LAYER_BITS_ARE(kCatanhDown, 0x1A70000000000000u);
// Huge a above this scales the parts by 2^-600 (0x5E90000000000000 =
// 2^490), so that |z|^2 stays below 2^981 and the remainder's fused
// operation within fused.h's range (operands below 2^995).
constexpr double kCatanhScaleAbove = 0x1p490;
TAVRIN_LAYER_BITS_ARE(kCatanhScaleAbove, 0x5E90000000000000u);
// A part below 2^-60 of the other (0x3C30000000000000) is far below it.
constexpr double kCatanhFar = 0x1p-60;
TAVRIN_LAYER_BITS_ARE(kCatanhFar, 0x3C30000000000000u);
// y/|z|^2 enters Im only up to this a: 2^60, 0x43B0000000000000.
constexpr double kCatanhSlope = 0x1p60;
TAVRIN_LAYER_BITS_ARE(kCatanhSlope, 0x43B0000000000000u);
// The tiny path: v below 2^-900 (0x07B0000000000000) taken as v 2^100
// (0x4630000000000000) and scaled back by 2^-100 (0x39B0000000000000), or
// for a subnormal v (below 2^-1022, 0x0010000000000000) by 2^-100 (1 -
// 2^-53), 0x39AFFFFFFFFFFFFF.
constexpr double kCatanhTinyScaleBelow = 0x1p-900;
TAVRIN_LAYER_BITS_ARE(kCatanhTinyScaleBelow, 0x07B0000000000000u);
constexpr double kCatanhTinyUp = 0x1p100;
TAVRIN_LAYER_BITS_ARE(kCatanhTinyUp, 0x4630000000000000u);
constexpr double kCatanhTinyDown = 0x1p-100;
TAVRIN_LAYER_BITS_ARE(kCatanhTinyDown, 0x39B0000000000000u);
constexpr double kCatanhMinNormal = 0x1p-1022;
TAVRIN_LAYER_BITS_ARE(kCatanhMinNormal, 0x0010000000000000u);
constexpr double kCatanhTinyDownBelow = 0x1.fffffffffffffp-101;
TAVRIN_LAYER_BITS_ARE(kCatanhTinyDownBelow, 0x39AFFFFFFFFFFFFFu);
// The largest double, 0x7FEFFFFFFFFFFFFF.
constexpr double kCatanhMax = 0x1.fffffffffffffp+1023;
TAVRIN_LAYER_BITS_ARE(kCatanhMax, 0x7FEFFFFFFFFFFFFFu);

}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_CATANH_H

// ---- the template, once per instruction set ----------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_LAYER_CATANH_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LAYER_CATANH_TEMPLATES
#undef TAVRIN_LAYER_CATANH_TEMPLATES
#else
#define TAVRIN_LAYER_CATANH_TEMPLATES
#endif
#define TAVRIN_LAYER_CATANH_EMIT
#endif
#elif !defined(TAVRIN_LAYER_CATANH_SCALAR)
#define TAVRIN_LAYER_CATANH_SCALAR
#define TAVRIN_LAYER_CATANH_EMIT
#endif

#ifdef TAVRIN_LAYER_CATANH_EMIT
#undef TAVRIN_LAYER_CATANH_EMIT

#include "layer_atan.h"  // atan2, for the same target
#include "layer_log.h"   // log1p and log_parts, for the same target

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_LAYER_CATANH_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_LAYER_CATANH_NAMESPACE scalar
#endif

namespace tavrin_layer {
namespace TAVRIN_LAYER_CATANH_NAMESPACE {

// v, hidden from the compiler's constant folding: where the kit is scalar its
// selects are branches, and on a branch whose operands are all constants GCC
// folds pi/2's sum (kHalfPiHigh + kHalfPiLow) at compile time, so that its
// inexact is never raised (seen on ppc64le, and without Highway on x86-64).
// The same value and bits; a store and a load where it is used, on the
// special values' and the huge parts' paths only.
template <class V>
TAVRIN_LAYER_INLINE V at_run_time(V v) {
#if defined(__GNUC__) || defined(__clang__)
  __asm__("" : "+m"(v));
#endif
  return v;
}

// v itself for 0 <= v < 2^-28, with inexact where v is not 0 and underflow
// where it is subnormal (the header says how).
template <class L>
TAVRIN_LAYER_INLINE typename L::V catanh_identity(typename L::V v) {
  using V = typename L::V;
  const V one = L::set(1.0);
  const auto small = L::lt(v, L::set(kCatanhTinyScaleBelow));
  const V vs = L::mul(v, L::select(small, L::set(kCatanhTinyUp), one));
  const V t = L::add(vs, L::mul(vs, L::set(kCatanhFar)));
  const V down = L::select(L::lt(v, L::set(kCatanhMinNormal)), L::set(kCatanhTinyDownBelow),
                           L::set(kCatanhTinyDown));
  return L::mul(t, L::select(small, down, one));
}

// v^2 = p + e exactly, or 0 + 0 for v below kCatanhNoSquare.
template <class L>
TAVRIN_LAYER_INLINE void catanh_square(typename L::V v, typename L::V& p, typename L::V& e) {
  namespace fused = tavrin_fused::TAVRIN_LAYER_CATANH_NAMESPACE;
  fused::exact_square<L>(L::select(L::lt(v, L::set(kCatanhNoSquare)), L::set(0.0), v), p, e);
}

// n/(h + l) rounded once from the remainder n - q0 h (one fused operation,
// exact: q0 h is within an ulp of n, which is 0 or at least 2^-474 where
// this is called) less q0 l.
template <class L>
TAVRIN_LAYER_INLINE typename L::V catanh_quotient(typename L::V n, typename L::V h,
                                                  typename L::V l) {
  using V = typename L::V;
  const V q0 = L::div(n, h);
  const V rem = L::sub(L::fma(L::neg(q0), h, n), L::mul(q0, l));
  return L::add(q0, L::div(rem, h));
}

// catanh(x + iy) = re + i im as the header describes, in round to nearest.
template <class L>
TAVRIN_LAYER_INLINE void catanh(typename L::V x, typename L::V y, typename L::V& re,
                                typename L::V& im) {
  using V = typename L::V;
  using M = typename L::M;
  namespace fused = tavrin_fused::TAVRIN_LAYER_CATANH_NAMESPACE;
  const V zero = L::set(0.0);
  const V one = L::set(1.0);
  const V half = L::set(0.5);
  const V quarter = L::set(0.25);
  const V inf = L::set(HUGE_VAL);
  // NaN lanes found by equality alone (quiet), and replaced by 0.
  const M x_number = L::eq(x, x);
  const M y_number = L::eq(y, y);
  const V ax = L::select(x_number, L::abs(x), zero);
  const V ay = L::select(y_number, L::abs(y), zero);
  const M finite = L::both(L::both(x_number, y_number), L::both(L::lt(ax, inf), L::lt(ay, inf)));
  const V px = L::select(finite, ax, zero);
  const V py = L::select(finite, ay, zero);
  const V a = L::select(L::lt(px, py), py, px);
  const M tiny = L::lt(a, L::set(kCatanhTiny));
  const M huge = L::le(L::set(kCatanhHuge), a);
  V r = zero;
  V i = zero;
  if (L::any(tiny)) {
    r = catanh_identity<L>(L::select(tiny, px, zero));
    i = catanh_identity<L>(L::select(tiny, py, zero));
  }
  // catanh(1 + i0) = +inf + i0 from 1/0, apart from the paths (which would
  // raise inexact in its lane where the fused operation is emulated).
  const M pole = L::both(L::eq(px, one), L::eq(py, zero));
  if (L::any(pole)) r = L::select(pole, L::div(one, L::select(pole, zero, one)), r);
  const M main_lanes =
      L::both(L::both(L::le(L::set(kCatanhTiny), a), L::lt(a, L::set(kCatanhHuge))),
              L::either(L::ne(px, one), L::ne(py, zero)));
  if (L::any(main_lanes)) {
    const V xm = L::select(main_lanes, px, zero);
    const V ym = L::select(main_lanes, py, zero);
    const V dx = L::sub(xm, one);
    const M near = L::both(main_lanes, L::both(L::lt(L::abs(dx), L::set(kCatanhNear)),
                                               L::lt(ym, L::set(kCatanhNear))));
    // N = 1 - x^2 - y^2 in double-double, then rounded: Im.
    V sx, ex, sy, ey;
    catanh_square<L>(xm, sx, ex);
    catanh_square<L>(ym, sy, ey);
    const V h1 = L::sub(one, sx);
    const V l1 = fused::sum_error<L>(one, L::neg(sx), h1);
    const V h2 = L::sub(h1, sy);
    const V l2 = fused::sum_error<L>(h1, L::neg(sy), h2);
    const V h3 = L::sub(h2, ex);
    const V l3 = fused::sum_error<L>(h2, L::neg(ex), h3);
    const V n = L::add(h3, L::sub(L::add(L::add(l1, l2), l3), ey));
    // Where 2y/N < 2^-30 atan2 is the quotient rounded once, and
    // atan2(y, N) gives (1/2) atan2(2y, N) without rounding twice where it
    // is subnormal; the same bits elsewhere.
    const M linear = L::lt(L::mul(ym, L::set(2.0 / kCatanhNear)), n);
    const V mi =
        L::mul(L::select(linear, one, half), atan2<L>(L::select(linear, ym, L::add(ym, ym)), n));
    // Re = log1p(4 x/D)/4 off the branch point: D = (1 - x)^2 + y^2 = dh + dl.
    const V xr = L::select(near, zero, xm);
    const V yr = L::select(near, zero, ym);
    const V uh = L::sub(one, xr);
    const V ul = fused::sum_error<L>(one, L::neg(xr), uh);
    V su, eu;
    fused::exact_square<L>(uh, su, eu);
    V sr, er;
    catanh_square<L>(yr, sr, er);
    const V dh = L::add(su, sr);
    const V dl0 =
        L::add(L::add(fused::sum_error<L>(su, sr, dh), L::add(eu, er)), L::mul(L::add(uh, uh), ul));
    const V dl = L::select(L::lt(L::abs(dl0), L::set(kCatanhSmall)), zero, dl0);
    const M small_x = L::lt(xr, L::set(kCatanhSmall));
    const V q = catanh_quotient<L>(L::mul(xr, L::select(small_x, L::set(kCatanhUp), one)), dh, dl);
    const V w = L::mul(L::mul(q, L::select(small_x, L::set(kCatanhDown), one)), L::set(4.0));
    V mr = L::mul(quarter, log1p<L>(w));
    if (L::any(near)) {
      // Re = log(2)/2 + log1p(x - 1)/4 - log m/2 - log1p((n/m)^2)/4.
      const V un = L::select(near, L::abs(dx), one);
      const V yn = L::select(near, ym, zero);
      const V m = L::select(L::lt(un, yn), yn, un);
      const V mn = L::select(L::lt(un, yn), un, yn);
      const V t = L::div(L::select(L::le(m, L::mul(mn, L::set(1.0 / kCatanhNear))), mn, zero), m);
      V lh, ll;
      log_parts<L>(m, lh, ll);
      const V s0 = L::mul(L::set(-0.5), lh);
      const V s1 = L::mul(half, L::set(kLn2High));
      const V s = L::add(s0, s1);
      const V low = L::add(
          L::mul(half, L::sub(L::set(kLn2Low), ll)),
          L::mul(quarter, L::sub(log1p<L>(L::select(near, dx, zero)), log1p<L>(L::mul(t, t)))));
      const V nr = L::add(s, L::add(fused::fast_sum_error<L>(s0, s1, s), low));
      mr = L::select(near, nr, mr);
    }
    r = L::select(main_lanes, mr, r);
    i = L::select(main_lanes, mi, i);
  }
  if (L::any(huge)) {
    // Re = x/|z|^2, Im = pi/2 - y/|z|^2.
    const V xh = L::select(huge, px, one);
    const V yh = L::select(huge, py, one);
    const V ah = L::select(huge, a, one);
    const V bh = L::select(L::lt(xh, yh), xh, yh);
    const M far = L::lt(bh, L::mul(ah, L::set(kCatanhFar)));
    const V scale = L::select(L::lt(L::set(kCatanhScaleAbove), ah), L::set(kCatanhDown), one);
    // Each part of the path only where a lane takes it (the same bits).
    V hr = zero;
    V h = one;
    V ys = zero;
    if (L::any(far)) hr = L::div(L::div(L::select(far, xh, zero), ah), ah);
    if (!L::all(far)) {
      // In the far lanes both parts are taken as a (the smaller part scaled
      // could underflow), and the quotient, not selected there, is left
      // unscaled (it could underflow too).
      const V xs = L::mul(L::select(far, ah, xh), scale);
      ys = L::mul(L::select(far, ah, yh), scale);
      V p1, e1, p2, e2;
      fused::exact_square<L>(xs, p1, e1);
      fused::exact_square<L>(ys, p2, e2);
      h = L::add(p1, p2);
      const V l = L::add(fused::sum_error<L>(p1, p2, h), L::add(e1, e2));
      hr = L::select(far, hr, L::mul(catanh_quotient<L>(xs, h, l), L::select(far, one, scale)));
    }
    // y/|z|^2: 1/a where y = a is far above x, 0 where y is far below.
    const M slope = L::le(ah, L::set(kCatanhSlope));
    // Taken in every lane (0/1 where it does not enter), so that pi/2 - t is
    // summed at run time and raises its inexact (a constant sum could be
    // folded; at_run_time below keeps it so where the selects are branches).
    const V tn = L::select(slope, L::select(far, L::select(L::lt(xh, yh), one, zero), ys), zero);
    const V t = L::div(tn, L::select(slope, L::select(far, ah, h), one));
    const V hi = L::add(L::set(kHalfPiHigh), at_run_time(L::sub(L::set(kHalfPiLow), t)));
    r = L::select(huge, hr, r);
    i = L::select(huge, hi, i);
  }
  if (!L::all(finite)) {
    // The special values, in the annex's order; NaN parts give x + y, a
    // quiet NaN (invalid for a signalling one).
    const M x_inf = L::eq(ax, inf);
    const M y_inf = L::eq(ay, inf);
    const M x_zero = L::both(x_number, L::eq(ax, zero));
    const M half_pi = L::either(y_inf, L::both(x_inf, y_number));
    const V nan = L::add(L::select(x_number, zero, x), L::select(y_number, zero, y));
    const V sr = L::select(L::either(L::either(y_inf, x_inf), x_zero), zero, nan);
    // pi/2 rounded at run time, with its inexact (at_run_time), in its lanes;
    // 0 + 0, exact, in the others.
    const V pi_2 = L::add(L::select(half_pi, L::set(kHalfPiHigh), zero),
                          at_run_time(L::select(half_pi, L::set(kHalfPiLow), zero)));
    const V si = L::select(half_pi, pi_2, nan);
    r = L::select(finite, r, sr);
    i = L::select(finite, i, si);
  }
  re = L::copysign(r, L::select(x_number, x, one));
  im = L::copysign(i, y);
}

// catan(x + iy) = -i catanh(-y + ix): catanh's parts exchanged, the new
// imaginary part negated.
template <class L>
TAVRIN_LAYER_INLINE void catan(typename L::V x, typename L::V y, typename L::V& re,
                               typename L::V& im) {
  typename L::V u, v;
  catanh<L>(L::neg(y), x, u, v);
  re = v;
  im = L::neg(u);
}

}  // namespace TAVRIN_LAYER_CATANH_NAMESPACE
}  // namespace tavrin_layer

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_LAYER_CATANH_NAMESPACE

#endif  // TAVRIN_LAYER_CATANH_EMIT
