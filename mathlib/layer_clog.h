// SPDX-License-Identifier: MIT
// The complex logarithm clog(x + iy) = log|z| + i atan2(y, x), written once
// as a template over a lane kit (layer_steps.h names the kit's operations):
// tavrin_clog on a vector of equal lanes and tavrin_clog_n on whole vectors
// (functions/clog.cpp), each lane through the same operations in the same
// order, so every target gives the same bits; on the plain scalar kit for
// the builds without Highway.
//
// Method. The imaginary part is the layer's atan2(y, x) (layer_atan.h),
// rounded once. The real part is half the logarithm of S = x^2 + y^2, as
// log|z| = log(h + l) for |z| = h + l would be, without the root and its
// correction: a = max(|x|, |y|) and b = min are scaled by s = 2^-600, 1 or
// 2^800 from a's magnitude (as the layer's hypot does, so that the squares
// neither overflow nor underflow), (a s)^2 = p1 + e1 and (b s)^2 = p2 + e2
// exactly (exact_square), and S s^2 = sh + sl (sum_error, the errors added).
// Where b s is below 2^-60 of a s its square, below 2^-120 of the other,
// is left out; but not where a is in [1/2, 3/2] and b >= 2^-400, where
// x^2 + y^2 - 1 may be as small as b^2.
//  - Where 1/2 <= S <= 2 (s = 1): S - 1 = dh + dl, summed from p1 - 1, p2,
//    e1 and e2 with each rounding error kept (sum_error), so that the
//    cancellation near |z| = 1 loses nothing. log S = log1p(dh + dl): for
//    |dh| < 2^-100 it is dh + dl (the next term, dh^2/2, is below 2^-101
//    of it); for |dh| < 2^-10 log(1 + r) of layer_log.h on rh = dh, rl =
//    dl (its operations stay normal for |rh| >= 2^-100, dl being 0 or above
//    2^-800); elsewhere 1 + dh = v + ve exactly and log S = log v + (ve +
//    dl)/v.
//  - Elsewhere log S = log sh + sl/sh, minus 2 log s.
// log v (or log sh) is layer_log.h's log_parts, hi + lo unrounded; with k
// = -log2 s and ln 2 = kLn2High + kLn2Low (k kLn2High exact),
//   log|z| = k kLn2High + hi/2 + (k kLn2Low + (lo + w/v)/2 + the sum's error),
// rounded once (hi/2 and the halved low part are exact: the real part is
// above 2^-901 wherever it is not the case below). Where a = 1 exactly and
// b < 2^-400, log|z| rounds as b^2/2 does: (b/2) b, rounded once.
//
// Special values (C17 G.6.3.2), taken apart first (their lanes compute the
// main path at 1 + i0, which raises nothing); the imaginary part is atan2's
// in every case: clog(-0 + i0) = -inf + i pi and clog(+0 + i0) = -inf + i0,
// the real part -1/0 (divide-by-zero); clog(x + i inf) = +inf + i pi/2;
// clog(-inf + iy) = +inf + i pi, clog(+inf + iy) = +inf + i0, clog(-inf + i
// inf) = +inf + i 3pi/4, clog(+inf + i inf) = +inf + i pi/4, all with y's
// sign; a NaN part beside an infinite one gives +inf + i NaN, any other NaN
// part NaN + i NaN, invalid only for a signalling NaN. Only equality, which
// is quiet on every target, looks at a lane before its NaNs are replaced,
// so the kernel needs no NaN lanes apart.
// clog(conj z) = conj clog(z) bit for bit: the real part does not see y's
// sign, atan2 puts it on last.
// Flags: inexact for every finite z but 1 +- i0; never overflow; underflow
// only where a part rounds into the subnormals or to zero: the imaginary
// part of clog(x + iy) for |y/x| below 2^-1022 (atan2's quotient), the
// real part of clog(+-1 + iy) and clog(y +- i) for |y| below 2^-511 or so.
// Where that rounding is exact (clog(1 + i 2^-1074)'s imaginary part
// 2^-1074, the real part (b/2) b of clog(1 + i 2^-520), 2^-1041) neither
// inexact nor underflow comes from that part. The operations assume round
// to nearest; the callers set it.
//
// Accuracy: tools/unary_report.cpp's clog against MPC (docs/complex.md,
// the man page tavrin_clog(3)).
#ifndef TAVRIN_LAYER_CLOG_H
#define TAVRIN_LAYER_CLOG_H

#include "layer_steps.h"  // TAVRIN_LAYER_BITS_ARE, TAVRIN_LAYER_INLINE, the scalar kit

namespace tavrin_layer {

// a above kClogBig takes s = 2^-600 (k = 600), below kClogSmall s = 2^800
// (k = -800), between them s = 1: a s in (2^-100, 2^424] or [2^-274,
// 2^400), so that (a s)^2 is below 2^849 and, with b s >= 2^-60 a s, (b s)^2
// above 2^-668. 0x5F30000000000000 = 2^500, 0x26F0000000000000 = 2^-400.
constexpr double kClogBig = 0x1p500;
TAVRIN_LAYER_BITS_ARE(kClogBig, 0x5F30000000000000u);
constexpr double kClogSmall = 0x1p-400;
TAVRIN_LAYER_BITS_ARE(kClogSmall, 0x26F0000000000000u);
// 0x1A70000000000000 = 2^-600, 0x71F0000000000000 = 2^800.
constexpr double kClogBigScale = 0x1p-600;
TAVRIN_LAYER_BITS_ARE(kClogBigScale, 0x1A70000000000000u);
constexpr double kClogSmallScale = 0x1p800;
TAVRIN_LAYER_BITS_ARE(kClogSmallScale, 0x71F0000000000000u);
// b s below this fraction of a s leaves the sum of squares:
// 0x3C30000000000000 = 2^-60.
constexpr double kClogFar = 0x1p-60;
TAVRIN_LAYER_BITS_ARE(kClogFar, 0x3C30000000000000u);
// Where a is in [kClogNearLow, kClogNearHigh] (S may be within the band
// below), b stays in the sum down to kClogSmall (its square's error above
// 2^-904, exact): 0x3FE0000000000000 = 0.5, 0x3FF8000000000000 = 1.5.
constexpr double kClogNearLow = 0.5;
TAVRIN_LAYER_BITS_ARE(kClogNearLow, 0x3FE0000000000000u);
constexpr double kClogNearHigh = 1.5;
TAVRIN_LAYER_BITS_ARE(kClogNearHigh, 0x3FF8000000000000u);
// The band of S where log S is taken as log1p(S - 1): [1/2, 2]
// (0x3FE0000000000000, 0x4000000000000000).
constexpr double kClogBandLow = 0.5;
TAVRIN_LAYER_BITS_ARE(kClogBandLow, 0x3FE0000000000000u);
constexpr double kClogBandHigh = 2.0;
TAVRIN_LAYER_BITS_ARE(kClogBandHigh, 0x4000000000000000u);
// Below kClogSeries |S - 1| takes log(1 + r)'s series, below kClogLinear
// S - 1 itself: 0x3F50000000000000 = 2^-10, 0x39B0000000000000 = 2^-100.
constexpr double kClogSeries = 0x1p-10;
TAVRIN_LAYER_BITS_ARE(kClogSeries, 0x3F50000000000000u);
constexpr double kClogLinear = 0x1p-100;
TAVRIN_LAYER_BITS_ARE(kClogLinear, 0x39B0000000000000u);
// The largest double, 0x7FEFFFFFFFFFFFFF.
constexpr double kClogMax = 0x1.fffffffffffffp+1023;
TAVRIN_LAYER_BITS_ARE(kClogMax, 0x7FEFFFFFFFFFFFFFu);

}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_CLOG_H

// ---- the template, once per instruction set ----------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_LAYER_CLOG_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LAYER_CLOG_TEMPLATES
#undef TAVRIN_LAYER_CLOG_TEMPLATES
#else
#define TAVRIN_LAYER_CLOG_TEMPLATES
#endif
#define TAVRIN_LAYER_CLOG_EMIT
#endif
#elif !defined(TAVRIN_LAYER_CLOG_SCALAR)
#define TAVRIN_LAYER_CLOG_SCALAR
#define TAVRIN_LAYER_CLOG_EMIT
#endif

#ifdef TAVRIN_LAYER_CLOG_EMIT
#undef TAVRIN_LAYER_CLOG_EMIT

#include "layer_atan.h"  // atan2, for the same target
#include "layer_log.h"   // log_parts and log1p_parts, for the same target

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_LAYER_CLOG_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_LAYER_CLOG_NAMESPACE scalar
#endif

namespace tavrin_layer {
namespace TAVRIN_LAYER_CLOG_NAMESPACE {

// clog(x + iy) = re + i im as the header describes, in round to nearest.
template <class L>
TAVRIN_LAYER_INLINE void clog(typename L::V x, typename L::V y, typename L::V& re,
                              typename L::V& im) {
  using V = typename L::V;
  using M = typename L::M;
  const V zero = L::set(0.0);
  const V one = L::set(1.0);
  const V half = L::set(0.5);
  const M x_number = L::eq(x, x);
  const M y_number = L::eq(y, y);
  const M number = L::both(x_number, y_number);
  // atan2 on |x| beside a NaN: its NaN without the rounding of pi (and its
  // inexact) that a negative x would take.
  im = atan2<L>(y, L::select(number, x, L::abs(x)));
  const V ax = L::select(number, L::abs(x), zero);
  const V ay = L::select(number, L::abs(y), zero);
  const M swap = L::lt(ax, ay);
  const V a0 = L::select(swap, ay, ax);
  const V b0 = L::select(swap, ax, ay);
  // Finite, not both zero, no NaN (those lanes hold 0 + i0 here).
  const M ordinary = L::both(L::gt(a0, zero), L::le(a0, L::set(kClogMax)));
  const bool all_ordinary = L::all(ordinary);
  const V a = all_ordinary ? a0 : L::select(ordinary, a0, one);
  const V b = all_ordinary ? b0 : L::select(ordinary, b0, zero);

  const M big = L::gt(a, L::set(kClogBig));
  const M small = L::lt(a, L::set(kClogSmall));
  const V scale =
      L::select(big, L::set(kClogBigScale), L::select(small, L::set(kClogSmallScale), one));
  const V k = L::select(big, L::set(600.0), L::select(small, L::set(-800.0), zero));
  const V as = L::mul(a, scale);
  // Where a is big, b below 2^-400 is far below it (scaled, it could round
  // into the subnormals).
  const V bs = L::mul(L::select(L::both(big, L::lt(b, L::set(kClogSmall))), zero, b), scale);
  const M near = L::both(L::le(L::set(kClogNearLow), a), L::le(a, L::set(kClogNearHigh)));
  const M keep = L::both(near, L::le(L::set(kClogSmall), b));
  const V bm = L::select(L::lt(bs, L::mul(as, L::set(kClogFar))), L::select(keep, bs, zero), bs);
  V p1, e1, p2, e2;
  exact_square<L>(as, p1, e1);
  exact_square<L>(bm, p2, e2);
  const V sh = L::add(p1, p2);
  const V sl = L::add(sum_error<L>(p1, p2, sh), L::add(e1, e2));
  const M band = L::both(L::both(L::le(L::set(kClogBandLow), sh), L::le(sh, L::set(kClogBandHigh))),
                         L::eq(scale, one));
  // S - 1 = dh + dl in the band: the larger square first, each sum's error
  // kept (p1 - 1 is exact for p1 >= 1/2; p1 >= 1/4 in the band). The other
  // lanes do not look at dh and dl: where no lane is in the band (most
  // points with parts far from 1) they are not computed.
  const V minus_one = L::set(-1.0);
  V dh = zero, dl = zero;
  if (L::any(band)) {
    const V t0 = L::add(p1, minus_one);
    const V t1 = L::add(t0, p2);
    const V t2 = L::add(t1, e1);
    const V t3 = L::add(t2, e2);
    const V errors = L::add(L::add(sum_error<L>(p1, minus_one, t0), sum_error<L>(t0, p2, t1)),
                            L::add(sum_error<L>(t1, e1, t2), sum_error<L>(t2, e2, t3)));
    dh = L::add(t3, errors);
    dl = sum_error<L>(t3, errors, dh);
  }
  const V adh = L::abs(dh);
  const M series = L::both(band, L::lt(adh, L::set(kClogSeries)));
  const M linear = L::lt(adh, L::set(kClogLinear));
  // log S = hi + lo: log v + w/v, v = 1 + dh (ve its error) in the band, else
  // sh; the series lanes compute it at v = 1.
  V hi = zero, lo = zero;
  if (!L::all(series)) {
    const V v1 = L::add(one, dh);
    const V w1 = L::add(sum_error<L>(one, dh, v1), dl);
    const V v = L::select(series, one, L::select(band, v1, sh));
    const V w = L::select(series, zero, L::select(band, w1, sl));
    log_parts<L>(v, hi, lo);
    lo = L::add(lo, L::div(w, v));
  }
  if (L::any(series)) {
    // log(1 + r) on r = dh + dl, at r = 0 in the other lanes; not at all
    // where no lane takes it (the emulated fused operation's splits raise
    // inexact, which clog(1) = 0 does not call for).
    const M take = L::both(series, L::le(L::set(kClogLinear), adh));
    V t = zero, tl = zero;
    if (L::any(take)) {
      log1p_parts<L>(L::select(take, dh, zero), L::select(take, dl, zero), t, tl);
    }
    hi = L::select(series, L::select(linear, dh, t), hi);
    lo = L::select(series, L::select(linear, dl, tl), lo);
  }
  // k ln 2 + (hi + lo)/2, rounded once (k kLn2Low's rounding, 2^-87 at
  // most, is far below the result's ulp of 2^-44 there).
  const V kh = L::mul(k, L::set(kLn2High));
  const V hh = L::mul(hi, half);
  const V r1 = L::add(kh, hh);
  const V low =
      L::add(L::add(L::mul(k, L::set(kLn2Low)), sum_error<L>(kh, hh, r1)), L::mul(lo, half));
  V r = L::add(r1, low);
  // a = 1, b < 2^-400: (b/2) b, b being 0 in the other lanes.
  const M one_tiny = L::both(L::eq(a, one), L::lt(b, L::set(kClogSmall)));
  if (L::any(L::both(one_tiny, L::gt(b, zero)))) {
    const V bt = L::select(one_tiny, b, zero);
    r = L::select(one_tiny, L::mul(L::mul(bt, half), bt), r);
  }
  re = r;
  if (all_ordinary) return;
  // +inf beside an infinite part (NaN or not), else NaN beside a NaN (x +
  // y: quiet, invalid for a signalling one), else -1/0 for two zeros.
  const V inf = L::set(HUGE_VAL);
  const M infinite = L::either(L::eq(L::abs(x), inf), L::eq(L::abs(y), inf));
  const V nan = L::add(L::select(x_number, zero, x), L::select(y_number, zero, y));
  const M zeros = L::both(number, L::eq(a0, zero));
  const V pole = L::div(L::select(zeros, minus_one, zero), L::select(zeros, zero, one));
  const V special = L::select(infinite, inf, L::select(number, pole, nan));
  re = L::select(ordinary, re, special);
}

}  // namespace TAVRIN_LAYER_CLOG_NAMESPACE
}  // namespace tavrin_layer

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_LAYER_CLOG_NAMESPACE

#endif  // TAVRIN_LAYER_CLOG_EMIT
