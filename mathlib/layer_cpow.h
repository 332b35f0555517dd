// SPDX-License-Identifier: MIT
// The complex power z^w = exp(w log z) of finite nonzero z = x + iy and w =
// c + id, written once as a template over the lane kit of layer_steps.h
// (with L::sqrt): tavrin_cpow on a vector of equal lanes and tavrin_cpow_n
// on whole vectors (functions/cpow.cpp), each lane through the same
// operations in the same order, so every target gives the same bits; on the
// plain scalar kit for the builds without Highway. The special values (a
// zero or non-finite part) are cpow.cpp's, before this template.
//
// Method: log z = lr + i li in double-double per part, t = w log z = a + i b
// in double-double per part, z^w = e^a (cos b + i sin b).
//  - log|z|: a = max(|x|, |y|), b = min, both scaled by an exact power of
//    two P as hypot does (2^-600 above 2^500, 2^800 below 2^-400; b^2
//    left out where b < 2^-60 a), their squares exact: |zP|^2 = sh + sl.
//    Where P = 1 and |sh - 1| < 1/32, log|z| = log1p(S)/2 for S = x^2 + y^2
//    - 1 summed exactly from the squares' parts (p1 - 1 by Sterbenz or
//    with its error, every sum with its error): log1p's series on S, so
//    that |z| near 1 loses nothing; elsewhere |zP| = h + l (h = sqrt(sh),
//    l from the residual) and log|z| = log h + l/h - log P, log h from
//    log_double_double, log P = k (kLn2High + kLn2Low) with k kLn2High
//    exact.
//  - arg z from atan2_double_double.
//  - a + i b = (c lr - d li) + i (c li + d lr), each product exact
//    (exact_product) where it is at least 2^-968 (below, its error term is
//    left out), the sums with their errors (sum_error), the low parts' products
//    added in double, each part renormalised; so that the exponent's error
//    is 2^-61 |w| |log z| absolute rather than 2^-53 |w log z|. Where |w| >
//    2^800 the products are taken on w 2^-200 and scaled back; where |w| <
//    2^-300, on w 2^600, and only b is scaled back.
//  - Where |a| and |b| are below 2^-60, z^w rounds to 1 + ib: the real
//    part 1 (1 + a - b^2/2 rounds to it), inexact unless t = 0.
//  - Else e^a = 2^k (th + tail) (exp_parts, a clamped to [-746, 799]; above
//    700, a - 128 ln 2 with 2^128 put back at the end), times 1 + da (fused
//    into the tail); cos(b + db) = cos b - db sin b and sin(b + db) = sin b
//    + db cos b from sincos (db left out where it exceeds 2^-30, |b| beyond
//    about 2^22). Each part is th C + tail C (one fused
//    operation) scaled by 2^k once (exp_scale: it rounds into the
//    subnormals or overflows only where the part does), so that no
//    intermediate overflows where the part is finite (e^a may exceed the
//    largest double where e^a cos b does not).
//
// Flags: inexact where a part rounds; overflow and underflow from the last
// scaling, only where a part is infinite or subnormal. Where a product of
// w and log z is below 2^-968 (|w| or a part of log z that small), or |t|
// exceeds the doubles, its own underflow, overflow or (sin of an infinite
// b) invalid may be raised. The operations assume round to nearest; the
// callers set it.
//
// Accuracy: tools/cpow_report.cpp against MPC (docs/complex.md, the man page
// tavrin_cpow(3)).
#ifndef TAVRIN_LAYER_CPOW_H
#define TAVRIN_LAYER_CPOW_H

#include "layer_steps.h"

namespace tavrin_layer {

// |sh - 1| below this takes the series of log1p: 1/32, 0x3FA0000000000000
// (S then stays below 0.0455, the bound of log1p_parts).
constexpr double kCpowNearOne = 0x1p-5;
TAVRIN_LAYER_BITS_ARE(kCpowNearOne, 0x3FA0000000000000u);
// Below this |S| log1p S is S to 2^-400 of it: 2^-400, 0x26F0000000000000.
constexpr double kCpowLinearLog = 0x1p-400;
TAVRIN_LAYER_BITS_ARE(kCpowLinearLog, 0x26F0000000000000u);
// Products below this lose their error term: 2^-968, 0x0370000000000000.
constexpr double kCpowExactProduct = 0x1p-968;
TAVRIN_LAYER_BITS_ARE(kCpowExactProduct, 0x0370000000000000u);
// |w| above this is scaled by 2^-200 for the products (2^800,
// 0x71F0000000000000; 2^-200, 0x3370000000000000; 2^200,
// 0x4C70000000000000).
constexpr double kCpowBigW = 0x1p800;
TAVRIN_LAYER_BITS_ARE(kCpowBigW, 0x71F0000000000000u);
constexpr double kCpowWScale = 0x1p-200;
TAVRIN_LAYER_BITS_ARE(kCpowWScale, 0x3370000000000000u);
constexpr double kCpowWUnscale = 0x1p200;
TAVRIN_LAYER_BITS_ARE(kCpowWUnscale, 0x4C70000000000000u);
// |w| below this is scaled by 2^600 for the products, and b by 2^-600
// after: 2^-300, 0x2D30000000000000; 2^600, 0x6570000000000000; 2^-600,
// 0x1A70000000000000.
constexpr double kCpowSmallW = 0x1p-300;
TAVRIN_LAYER_BITS_ARE(kCpowSmallW, 0x2D30000000000000u);
constexpr double kCpowWScaleUp = 0x1p600;
TAVRIN_LAYER_BITS_ARE(kCpowWScaleUp, 0x6570000000000000u);
constexpr double kCpowWUnscaleUp = 0x1p-600;
TAVRIN_LAYER_BITS_ARE(kCpowWUnscaleUp, 0x1A70000000000000u);
// Below this |a| and |b| z^w is 1 + a + ib rounded: 2^-60,
// 0x3C30000000000000 (b^2/2 and a b are below 2^-120 and 2^-60 of the parts).
constexpr double kCpowTinyExponent = 0x1p-60;
TAVRIN_LAYER_BITS_ARE(kCpowTinyExponent, 0x3C30000000000000u);
// A low part below this is left out (its products could underflow; it
// changes a part by less than 2^-900): 2^-900, 0x07B0000000000000.
constexpr double kCpowNegligibleLow = 0x1p-900;
TAVRIN_LAYER_BITS_ARE(kCpowNegligibleLow, 0x07B0000000000000u);
// Above this |db| the angle's tail is left out: 2^-30, 0x3E10000000000000.
constexpr double kCpowAngleTail = 0x1p-30;
TAVRIN_LAYER_BITS_ARE(kCpowAngleTail, 0x3E10000000000000u);
// The exponent's real part is clamped to [kExpClampLow, kCpowClampHigh]:
// e^799 2^-70 still overflows (cos b and sin b of a nonzero double are
// above 2^-70 where they are not 0), 0x4088F80000000000 = 799.0. Above
// kCpowShiftFrom (700, 0x4085E00000000000) a - 128 ln 2 is taken, exact
// (both are multiples of 2^-43 there), and 2^128 (0x47F0000000000000) put
// back.
constexpr double kCpowClampHigh = 799.0;
TAVRIN_LAYER_BITS_ARE(kCpowClampHigh, 0x4088F80000000000u);
constexpr double kCpowShiftFrom = 700.0;
TAVRIN_LAYER_BITS_ARE(kCpowShiftFrom, 0x4085E00000000000u);
constexpr double kCpowShift = 128.0;
constexpr double kCpowShiftPower = 0x1p128;
TAVRIN_LAYER_BITS_ARE(kCpowShiftPower, 0x47F0000000000000u);

}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_CPOW_H

// ---- the template, once per instruction set ----------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_LAYER_CPOW_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LAYER_CPOW_TEMPLATES
#undef TAVRIN_LAYER_CPOW_TEMPLATES
#else
#define TAVRIN_LAYER_CPOW_TEMPLATES
#endif
#define TAVRIN_LAYER_CPOW_EMIT
#endif
#elif !defined(TAVRIN_LAYER_CPOW_SCALAR)
#define TAVRIN_LAYER_CPOW_SCALAR
#define TAVRIN_LAYER_CPOW_EMIT
#endif

#ifdef TAVRIN_LAYER_CPOW_EMIT
#undef TAVRIN_LAYER_CPOW_EMIT

#include "layer_atan.h"   // atan2_double_double, for the same target
#include "layer_hypot.h"  // the scales
#include "layer_log.h"    // log_double_double, log1p_parts
#include "layer_steps.h"  // exp_parts, exp_scale, sincos

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_LAYER_CPOW_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_LAYER_CPOW_NAMESPACE scalar
#endif

namespace tavrin_layer {
namespace TAVRIN_LAYER_CPOW_NAMESPACE {

// log|x + iy| = lr + ll for finite x, y not both zero: the header's method.
template <class L>
TAVRIN_LAYER_INLINE void log_modulus(typename L::V x, typename L::V y, typename L::V& lr,
                                     typename L::V& ll) {
  using V = typename L::V;
  using M = typename L::M;
  const V zero = L::set(0.0);
  const V one = L::set(1.0);
  const V ax = L::abs(x);
  const V ay = L::abs(y);
  const M swap = L::lt(ax, ay);
  const V a = L::select(swap, ay, ax);
  const V b = L::select(swap, ax, ay);
  const M big = L::gt(a, L::set(kHypotBig));
  const M small = L::lt(a, L::set(kHypotSmall));
  const V scale =
      L::select(big, L::set(kHypotBigScale), L::select(small, L::set(kHypotSmallScale), one));
  const V as = L::mul(a, scale);
  const V bs = L::mul(L::select(L::both(big, L::lt(b, L::set(kHypotSmall))), zero, b), scale);
  const V bm = L::select(L::lt(bs, L::mul(as, L::set(kHypotFar))), zero, bs);
  V p1, e1, p2, e2;
  exact_square<L>(as, p1, e1);
  exact_square<L>(bm, p2, e2);
  const V sh = L::add(p1, p2);
  const V sl = L::add(sum_error<L>(p1, p2, sh), L::add(e1, e2));
  // Away from 1: log h + l/h - log P (log P = -600 or 800 times log 2).
  const V r0 = L::sqrt(sh);
  const V l = L::div(L::add(L::fma(L::neg(r0), r0, sh), sl), L::add(r0, r0));
  V gh, gl;
  log_double_double<L>(r0, gh, gl);
  const V k = L::select(big, L::set(600.0), L::select(small, L::set(-800.0), zero));
  const V kh = L::mul(k, L::set(kLn2High));
  const V h = L::add(gh, kh);
  const V far_low = L::add(L::add(sum_error<L>(gh, kh, h), L::mul(k, L::set(kLn2Low))),
                           L::add(gl, L::div(l, r0)));
  lr = L::add(h, far_low);
  ll = sum_error<L>(h, far_low, lr);
  // Near 1: S = (p1 - 1) + p2 + e1 + e2 with every sum's error.
  const M near = L::both(L::eq(scale, one), L::lt(L::abs(L::sub(sh, one)), L::set(kCpowNearOne)));
  if (L::any(near)) {
    const V u = L::sub(p1, one);
    const V eu = sum_error<L>(p1, L::set(-1.0), u);
    const V v = L::add(u, p2);
    const V ev = sum_error<L>(u, p2, v);
    const V e12 = L::add(e1, e2);
    const V ee = sum_error<L>(e1, e2, e12);
    const V s0 = L::add(v, e12);
    const V es = sum_error<L>(v, e12, s0);
    const V rest = L::add(L::add(eu, ev), L::add(ee, es));
    const V s = L::add(s0, rest);
    const V sr = sum_error<L>(s0, rest, s);
    // log1p's series where |S| >= 2^-400 (on 0 elsewhere), else S itself.
    const M series = L::both(near, L::le(L::set(kCpowLinearLog), L::abs(s)));
    V t, tl;
    log1p_parts<L>(L::select(series, s, zero), L::select(series, sr, zero), t, tl);
    const V half = L::set(0.5);
    const V nh = L::mul(L::select(series, t, s), half);
    const V nl = L::mul(L::select(series, tl, sr), half);
    lr = L::select(near, nh, lr);
    ll = L::select(near, nl, ll);
  }
}

// u v = p + e, e exact where |p| >= 2^-968 and 0 below.
template <class L>
TAVRIN_LAYER_INLINE void cpow_product(typename L::V u, typename L::V v, typename L::V& p,
                                      typename L::V& e) {
  p = L::mul(u, v);
  const typename L::M exact = L::le(L::set(kCpowExactProduct), L::abs(p));
  typename L::V q;
  exact_product<L>(L::select(exact, u, L::set(0.0)), v, q, e);
}

// h + l renormalised: hi = h + l rounded, lo the rest exactly.
template <class L>
TAVRIN_LAYER_INLINE void renormalised(typename L::V h, typename L::V l, typename L::V& hi,
                                      typename L::V& lo) {
  hi = L::add(h, l);
  lo = sum_error<L>(h, l, hi);
}

// v 2^k, v 2^k 2^128 where `shifted`: exp_scale, then an exact power.
template <class L>
TAVRIN_LAYER_INLINE typename L::V cpow_scale(typename L::V v, typename L::V k,
                                             typename L::M shifted) {
  return L::mul(exp_scale<L>(v, k), L::select(shifted, L::set(kCpowShiftPower), L::set(1.0)));
}

// z^w for finite nonzero z = x + iy and w = c + id: the header's method.
template <class L>
TAVRIN_LAYER_INLINE void cpow(typename L::V x, typename L::V y, typename L::V c, typename L::V d,
                              typename L::V& re, typename L::V& im) {
  using V = typename L::V;
  using M = typename L::M;
  const V zero = L::set(0.0);
  const V one = L::set(1.0);
  V lr, ll, li, lil;
  log_modulus<L>(x, y, lr, ll);
  atan2_double_double<L>(y, x, li, lil);
  // t = w log z, on w 2^-200 where |w| > 2^800 and on w 2^600 where |w| <
  // 2^-300 (t is then below 2^-290: the tiny path).
  const M big_w =
      L::either(L::lt(L::set(kCpowBigW), L::abs(c)), L::lt(L::set(kCpowBigW), L::abs(d)));
  const M small_w =
      L::both(L::lt(L::abs(c), L::set(kCpowSmallW)), L::lt(L::abs(d), L::set(kCpowSmallW)));
  const V ws =
      L::select(big_w, L::set(kCpowWScale), L::select(small_w, L::set(kCpowWScaleUp), one));
  const V cs = L::mul(c, ws);
  const V ds = L::mul(d, ws);
  V p1, e1, p2, e2, p3, e3, p4, e4;
  cpow_product<L>(cs, lr, p1, e1);
  cpow_product<L>(ds, li, p2, e2);
  cpow_product<L>(cs, li, p3, e3);
  cpow_product<L>(ds, lr, p4, e4);
  const V ah = L::sub(p1, p2);
  const V al = L::add(L::add(sum_error<L>(p1, L::neg(p2), ah), L::sub(e1, e2)),
                      L::sub(L::mul(cs, ll), L::mul(ds, lil)));
  const V bh = L::add(p3, p4);
  const V bl = L::add(L::add(sum_error<L>(p3, p4, bh), L::add(e3, e4)),
                      L::add(L::mul(cs, lil), L::mul(ds, ll)));
  V a, da, b, db;
  renormalised<L>(ah, al, a, da);
  renormalised<L>(bh, bl, b, db);
  // Scaled back where w was scaled down (the small lanes stay scaled).
  const V wu = L::select(big_w, L::set(kCpowWUnscale), one);
  a = L::mul(a, wu);
  da = L::mul(da, wu);
  b = L::mul(b, wu);
  db = L::mul(db, wu);

  const V tiny_bound = L::set(kCpowTinyExponent);
  const M tiny =
      L::either(small_w, L::both(L::lt(L::abs(a), tiny_bound), L::lt(L::abs(b), tiny_bound)));
  // Where t is tiny: 1 + ib, the real part 1 (1 + a - b^2/2 rounds to it),
  // inexact unless t = 0: 1 - s for s = |a| + |b| (exact, below 2^-59),
  // taken at most 2^-60 (the small lanes' a and b are scaled up). s is not
  // a constant, so that the sum cannot be folded away with its flag.
  const V s_ab = L::add(L::abs(a), L::abs(b));
  const V tiny_re = L::sub(one, L::select(L::lt(s_ab, tiny_bound), s_ab, tiny_bound));
  // b scaled back once (into the subnormals where it is that small).
  const V tiny_im = L::mul(b, L::select(small_w, L::set(kCpowWUnscaleUp), one));
  if (L::all(tiny)) {
    re = tiny_re;
    im = tiny_im;
    return;
  }
  // e^a = 2^k (th + tail) (1 + da); the tiny lanes on t = 0.
  const V neg = L::set(kCpowNegligibleLow);
  const V at = L::select(tiny, zero, a);
  // Where e^a underflows whatever the angle, an infinite b (|w log z|
  // beyond the doubles) is taken as 0: the parts are zeros.
  const M gone = L::both(L::lt(at, L::set(kExpClampLow)), L::eq(L::abs(b), L::set(HUGE_VAL)));
  const V bt = L::select(L::either(tiny, gone), zero, b);
  const V ac = L::select(L::lt(L::set(kCpowClampHigh), at), L::set(kCpowClampHigh),
                         L::select(L::lt(at, L::set(kExpClampLow)), L::set(kExpClampLow), at));
  const M clamped = L::either(L::lt(L::set(kCpowClampHigh), at), L::lt(at, L::set(kExpClampLow)));
  const M shifted = L::lt(L::set(kCpowShiftFrom), ac);
  const V sk = L::select(shifted, L::set(kCpowShift), zero);
  const M small_a = L::lt(L::abs(ac), tiny_bound);
  V ae = L::sub(ac, L::mul(sk, L::set(kLn2High)));
  V dae = L::sub(L::select(L::either(clamped, L::lt(L::abs(da), neg)), zero, da),
                 L::mul(sk, L::set(kLn2Low)));
  // |a| < 2^-60: e^a = 1 + a, a joins da (left out below 2^-900).
  dae = L::select(small_a, L::select(L::lt(L::abs(ae), neg), zero, ae), dae);
  dae = L::select(tiny, zero, dae);
  ae = L::select(small_a, zero, ae);
  V th, tail, k;
  exp_parts<L>(ae, th, tail, k);
  // e^a (1 + da) = 2^k (th + tail) (1 + da): the tail takes (th + tail) da.
  const V tail2 = L::fma(L::add(th, tail), dae, tail);
  V s, co;
  sincos<L>(bt, s, co);
  // The first-order correction by db where 2^-900 <= |db| <= 2^-30 (|b| <
  // 2^22 or so: db^2/2 < 2^-61); beyond, the angle is b rounded.
  const M db_kept =
      L::both(L::both(L::le(neg, L::abs(db)), L::le(L::abs(db), L::set(kCpowAngleTail))),
              L::lt(L::set(0.0), L::abs(bt)));
  const V dbs = L::select(db_kept, db, zero);
  const V dbc = L::select(L::lt(L::abs(bt), tiny_bound), zero, dbs);
  const V cr = L::fma(L::neg(dbc), s, co);
  const V sr = L::fma(dbs, co, s);
  const V vre = L::fma(th, cr, L::mul(tail2, cr));
  // A sine below 2^-900 (b that small) is scaled by 2^200 and k by -200, so
  // that the fused operation's operands stay in its exact range; k is kept
  // at -1077 or above, where the part rounds to 0 either way.
  const M tiny_sine = L::lt(L::abs(sr), L::set(kCpowNegligibleLow));
  const V srs = L::mul(sr, L::select(tiny_sine, L::set(kCpowWUnscale), one));
  const V kim0 = L::select(tiny_sine, L::sub(k, L::set(200.0)), k);
  const V kim = L::select(L::lt(kim0, L::set(-1077.0)), L::set(-1077.0), kim0);
  const V vim = L::fma(th, srs, L::mul(tail2, srs));
  re = L::select(tiny, tiny_re, cpow_scale<L>(vre, k, shifted));
  im = L::select(tiny, tiny_im, cpow_scale<L>(vim, kim, shifted));
}

}  // namespace TAVRIN_LAYER_CPOW_NAMESPACE
}  // namespace tavrin_layer

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_LAYER_CPOW_NAMESPACE

#endif  // TAVRIN_LAYER_CPOW_EMIT
