// SPDX-License-Identifier: MIT
// The fused multiply-add of every lane kit: a*b + c rounded once, to nearest.
// Where the target has the instruction (x86-64's AVX2 and AVX-512 targets,
// NEON and SVE, and the scalar code of aarch64, ppc64le, s390x and riscv64)
// the kit issues it; elsewhere (x86's SSE2 to SSE4 targets and its baseline
// scalar code, i686, armhf) it runs emulated_fma below, which gives the same
// bits on the operands the kernels pass it. So one operation order gives one
// result on every target.
//
// emulated_fma(a, b, c), after Boldo and Melquiond (rounding to odd): a*b =
// ph + pl exactly (Dekker's product over Veltkamp's split); c + ph = sh + sl
// exactly (Knuth's sum); v = sl + pl rounded to odd (rounded to nearest and,
// where that was inexact and its last bit is even, moved one ulp toward the
// exact sum); sh + v rounded to nearest is a*b + c rounded once, since v's
// odd last bit stands for every bit that was dropped below it. Where v is
// zero the result is sh itself, whose zero has the sign of the exact sum.
// Where sh + (sl + pl rounded to nearest) is known to give the same bits
// (no cancellation, no midpoint: nearest_unless_midpoint), it is taken.
//
// It is exact, bit for bit the instruction's result, in round to nearest for
// finite a, b, c with |a|, |b| < 2^995, |c| < 2^1022 and a*b = 0 or 2^-968
// <= |a*b| < 2^1022: then the split does not overflow, nor does c + ph, and
// every partial product of Dekker's is an exact multiple of a normal ulp (and
// so raises no underflow); a subnormal result is exact before its one
// rounding, as the sums near the underflow threshold are. The kernels' uses
// stay far inside (each states its ranges). tests/fused_test.cpp checks it
// against the instruction on 10^8 random operands of the kernels' ranges and
// on ties, cancellations, subnormal results and results near 2^1023. In a
// directed rounding mode the parts are not exact and the result may differ
// from the instruction's in its last bit.
//
// Where the kernels know more of their operands, a cheaper emulation gives
// the same bits (each states its range, and fused_test checks each against
// the instruction on random operands of it and on rows at its edges):
// fma_sum_larger (|c| >= 2|a*b|: Fast2Sum, and the rounding to odd only
// where c + a*b's tail lands on a midpoint), fma_exact_product (a*b a
// double: a plain product and sum), fma_exact_result (the result a double,
// c + a*b rounded exact: two plain sums), fma_integer_times (a small integer
// times a constant: the product exact in two parts, no Dekker's product) and
// fma_to_integer (a*b + 1.5 * 2^52: a plain product and sum but where the
// product rounded is a half-integer). Every step is inlined: a call per
// fused operation cost 6% of the vector exp's time on SSE4 (Zen 5).
//
// The first part (the scalar operation) is included once; the templates once
// for scalar code and, inside foreach_target.h's loop, once per target.
#ifndef TAVRIN_FUSED_H
#define TAVRIN_FUSED_H

#include <cmath>
#include <cstdint>
#include <cstring>

// Whether this compilation's scalar double arithmetic has a fused
// multiply-add instruction (GCC and Clang define __FP_FAST_FMA where
// __builtin_fma is one instruction).
#if defined(__FP_FAST_FMA)
#define TAVRIN_SCALAR_FMA_INSTRUCTION 1
#else
#define TAVRIN_SCALAR_FMA_INSTRUCTION 0
#endif

// Every step below is inlined into its caller whatever the compiler's
// estimate of its size: a call per fused operation reloads its constants and
// keeps the compiler from sharing the split of an operand (a constant, or one
// variable of several steps) between steps; inlined, the operations and their
// order, and so the bits, are the same.
// (Not under GCC's address and thread sanitizers, which take tens of
// minutes over the forced inlining of these kernels: the layer's array forms compiled
// in 44 s without it, against more than 28 minutes with it; the operations,
// their order and the bits are the same either way.)
#if defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define TAVRIN_FUSED_INLINE inline __attribute__((always_inline))
#else
#define TAVRIN_FUSED_INLINE inline
#endif

namespace tavrin_fused {

// Veltkamp's splitting factor 2^27 + 1: 0x41A0000002000000.
constexpr double kVeltkamp = 0x1.0000002p+27;
#if defined(__GNUC__) || defined(__clang__)
static_assert(__builtin_bit_cast(std::uint64_t, kVeltkamp) == 0x41A0000002000000u, "kVeltkamp");
#endif

// The operations emulated_fma needs on one double (and the base of the
// scalar lane kits).
struct ScalarBits {
  using V = double;
  using M = bool;
  static double set(double c) { return c; }
  static double add(double a, double b) { return a + b; }
  static double sub(double a, double b) { return a - b; }
  static double mul(double a, double b) { return a * b; }
  static double div(double a, double b) { return a / b; }
  static double neg(double v) { return -v; }
  static bool eq(double a, double b) { return a == b; }
  static bool ne(double a, double b) { return a != b; }
  // Where all but the first two bits of v's significand field are zero: v
  // is 1, 1.25, 1.5 or 1.75 times a power of two, or a zero.
  static bool short_significand(double v) { return (bits(v) & 0x0003FFFFFFFFFFFFu) == 0; }
  // The quiet comparison: a NaN operand gives false without the invalid flag
  // that the relational operator raises.
  static bool lt(double a, double b) { return std::isless(a, b); }
  static double abs(double v) { return std::fabs(v); }
  static bool both(bool m, bool n) { return m && n; }
  static bool either(bool m, bool n) { return m || n; }
  static bool any(bool m) { return m; }
  static double select(bool m, double a, double b) { return m ? a : b; }
  // Its operations are the emulations (the scalar kits with the instruction
  // say so).
  static constexpr bool kFusedInstruction = false;
  static std::uint64_t bits(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
  }
  // Where t's significand is even and e is not zero: the double next to t
  // toward t + e (t is not zero where e is not). Without a branch (which
  // way it goes is a coin's toss on the kernels' operands): with s = 1
  // where e is not zero, the pattern u - s or u + s, then its last bit set;
  // an odd u stays as it is either way.
  static double odd_toward(double t, double e) {
    const std::uint64_t u = bits(t);
    const std::uint64_t s = e != 0.0 ? 1u : 0u;
    const std::uint64_t toward_zero = (u ^ bits(e)) >> 63;
    const std::uint64_t w = (u - (s & toward_zero)) | s;
    double r;
    std::memcpy(&r, &w, sizeof r);
    return r;
  }
};

}  // namespace tavrin_fused

#endif  // TAVRIN_FUSED_H

// ---- the templates, once per instruction set ---------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_FUSED_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_FUSED_TEMPLATES
#undef TAVRIN_FUSED_TEMPLATES
#else
#define TAVRIN_FUSED_TEMPLATES
#endif
#define TAVRIN_FUSED_EMIT
#endif
#elif !defined(TAVRIN_FUSED_SCALAR)
#define TAVRIN_FUSED_SCALAR
#define TAVRIN_FUSED_EMIT
#endif

#ifdef TAVRIN_FUSED_EMIT
#undef TAVRIN_FUSED_EMIT

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_FUSED_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_FUSED_NAMESPACE scalar
#endif

namespace tavrin_fused {
namespace TAVRIN_FUSED_NAMESPACE {

// The rounding error of s = a + b: a + b = s + e exactly (Knuth), in round
// to nearest wherever s is finite.
template <class L>
TAVRIN_FUSED_INLINE typename L::V sum_error(typename L::V a, typename L::V b, typename L::V s) {
  using V = typename L::V;
  const V w = L::sub(s, a);
  return L::add(L::sub(a, L::sub(s, w)), L::sub(b, w));
}

// a*b = p + e exactly by Veltkamp's split and Dekker's product, for |a|, |b|
// < 2^995 with a*b = 0 or 2^-968 <= |a*b| < 2^1023.
template <class L>
TAVRIN_FUSED_INLINE void dekker_product(typename L::V a, typename L::V b, typename L::V& p,
                                        typename L::V& e) {
  using V = typename L::V;
  const V ca = L::mul(a, L::set(tavrin_fused::kVeltkamp));
  const V ah = L::sub(ca, L::sub(ca, a));
  const V al = L::sub(a, ah);
  const V cb = L::mul(b, L::set(tavrin_fused::kVeltkamp));
  const V bh = L::sub(cb, L::sub(cb, b));
  const V bl = L::sub(b, bh);
  p = L::mul(a, b);
  e = L::add(L::add(L::add(L::sub(L::mul(ah, bh), p), L::mul(ah, bl)), L::mul(al, bh)),
             L::mul(al, bl));
}

// a*b = p + e exactly: e is the fused a*b - p where the kit L has the
// instruction (L::kFusedInstruction), else Dekker's product; the same bits,
// both being exact for |a|, |b| < 2^995 with a*b = 0 or 2^-968 <= |a*b| <
// 2^1023.
template <class L>
TAVRIN_FUSED_INLINE void exact_product(typename L::V a, typename L::V b, typename L::V& p,
                                       typename L::V& e) {
  if constexpr (L::kFusedInstruction) {
    p = L::mul(a, b);
    e = L::fma(a, b, L::neg(p));
  } else {
    dekker_product<L>(a, b, p, e);
  }
}

// v*v = p + e exactly, as exact_product has it.
template <class L>
TAVRIN_FUSED_INLINE void exact_square(typename L::V v, typename L::V& p, typename L::V& e) {
  exact_product<L>(v, v, p, e);
}

// The rounding error of s = a + b where |a| >= |b| or a = 0: a + b = s + e
// exactly (Dekker's Fast2Sum), in round to nearest wherever s is finite.
template <class L>
TAVRIN_FUSED_INLINE typename L::V fast_sum_error(typename L::V a, typename L::V b,
                                                 typename L::V s) {
  return L::sub(b, L::sub(s, a));
}

// a*b + c rounded once from a*b = ph + pl exactly, ph = a*b rounded to
// nearest: c + ph = sh + sl exactly; v = sl + pl rounded to odd (rounded to
// nearest and, where that was inexact and its last bit is even, moved one
// ulp toward the exact sum); sh + v rounded to nearest is the result, since
// v's odd last bit stands for every bit dropped below it. Where v is zero
// the result is sh itself, whose zero has the sign of the exact sum. The kit
// L gives set, add, sub, eq, select and odd_toward (the neighbour of t
// toward t + e where t is even and e is not zero, else t).
template <class L>
TAVRIN_FUSED_INLINE typename L::V rounded_through_odd(typename L::V sh, typename L::V sl,
                                                      typename L::V pl) {
  using V = typename L::V;
  const V t = L::add(sl, pl);
  const V v = L::odd_toward(t, sum_error<L>(sl, pl, t));
  return L::select(L::eq(v, L::set(0.0)), sh, L::add(sh, v));
}

// sh + (sl + pl) rounded once as rounded_through_odd has it, by rounding to
// nearest alone where that gives its bits: with t = sl + pl rounded, r = sh
// + t rounded is the result where |t| <= 1.5 ulp(sh) and sh + t is not a
// midpoint of two doubles, for any midpoint m between sh + t and the exact
// sum would make m - sh, a double, nearer sl + pl than t is. Within 1.5
// ulp(sh) of sh the midpoints are sh +- ulp(sh)/2 and sh +- 3 ulp(sh)/2,
// and toward zero from a power of two (or from one ulp above it) sh -
// ulp(sh)/4, 3/4 and 5/4 ulp(sh): t is then 1, 1.25, 1.5 or 1.75 times a
// power of two (L::short_significand). |sl| is at most ulp(sh)/2, and |pl|
// at most ulp(ph)/2, at most ulp(sh) where |ph| <= 2|sh|: that is known
// where c is the larger (kCancels false), and checked where c + ph may
// cancel. Only a vector with a lane outside takes the rounding to odd;
// where t is zero the result is sh, as there.
template <class L, bool kCancels>
TAVRIN_FUSED_INLINE typename L::V nearest_unless_midpoint(typename L::V ph, typename L::V sh,
                                                          typename L::V sl, typename L::V pl) {
  using V = typename L::V;
  using M = typename L::M;
  const V t = L::add(sl, pl);
  const V zero = L::set(0.0);
  M slow = L::both(L::short_significand(t), L::ne(t, zero));
  if constexpr (kCancels) {
    const V ash = L::abs(sh);
    slow = L::either(slow, L::lt(L::add(ash, ash), L::abs(ph)));
  }
  if (L::any(slow)) return rounded_through_odd<L>(sh, sl, pl);
  return L::select(L::eq(t, zero), sh, L::add(sh, t));
}

// a*b + c rounded once from a*b = ph + pl exactly, ph = a*b rounded to
// nearest (the whole of emulated_fma but Dekker's product): c + ph = sh +
// sl by Knuth's sum, then nearest_unless_midpoint.
template <class L>
TAVRIN_FUSED_INLINE typename L::V fused_from_product(typename L::V ph, typename L::V pl,
                                                     typename L::V c) {
  const typename L::V sh = L::add(c, ph);
  return nearest_unless_midpoint<L, true>(ph, sh, sum_error<L>(c, ph, sh), pl);
}

// a*b + c rounded once, for the operands the header names.
template <class L>
TAVRIN_FUSED_INLINE typename L::V emulated_fma(typename L::V a, typename L::V b, typename L::V c) {
  typename L::V ph, pl;
  dekker_product<L>(a, b, ph, pl);
  return fused_from_product<L>(ph, pl, c);
}

// ---- the fused operation where the operands' ranges are known -------------
// Each gives a*b + c rounded once, the instruction's bits, in round to
// nearest on the operands its comment names (within those of emulated_fma);
// where the kit L has the instruction (L::kFusedInstruction) each is the
// instruction.

// Where |c| >= 2|a*b| and c is 0 or at least 2^-960 in magnitude (a
// polynomial's step c + x p with its later terms smaller than its first):
// ph = a*b rounded is at most |c|/2 and sh = c + ph rounded at least |c|/2,
// so Fast2Sum gives c + ph = sh + sl and |ph| <= |sh| (no cancellation to
// check in nearest_unless_midpoint).
template <class L>
TAVRIN_FUSED_INLINE typename L::V fma_sum_larger(typename L::V a, typename L::V b,
                                                 typename L::V c) {
  if constexpr (L::kFusedInstruction) {
    return L::fma(a, b, c);
  } else {
    typename L::V ph, pl;
    dekker_product<L>(a, b, ph, pl);
    const typename L::V sh = L::add(c, ph);
    return nearest_unless_midpoint<L, false>(ph, sh, fast_sum_error<L>(c, ph, sh), pl);
  }
}

// Where a*b is a double (a short constant times a small integer, or a power
// of two times anything whose product stays normal): the product rounds to
// itself, so a plain product and sum round once, as the instruction does.
template <class L>
TAVRIN_FUSED_INLINE typename L::V fma_exact_product(typename L::V a, typename L::V b,
                                                    typename L::V c) {
  if constexpr (L::kFusedInstruction) {
    return L::fma(a, b, c);
  } else {
    return L::add(L::mul(a, b), c);
  }
}

// Where a*b + c is a double and c + ph, ph = a*b rounded, is exact (c and
// -ph within a factor 2 of each other: Sterbenz), as for the remainder c -
// 6 (c/6 rounded): (c + ph) + pl is then that double, each sum exact.
template <class L>
TAVRIN_FUSED_INLINE typename L::V fma_exact_result(typename L::V a, typename L::V b,
                                                   typename L::V c) {
  if constexpr (L::kFusedInstruction) {
    return L::fma(a, b, c);
  } else {
    typename L::V ph, pl;
    dekker_product<L>(a, b, ph, pl);
    return L::add(L::add(c, ph), pl);
  }
}

// Where k is an integer with |k| <= 2^26 and b a double (a constant, whose
// split a compiler folds) with |k*b| < 2^1022 and k*b = 0 or |k*b| >=
// 2^-968: b = bh + bl by Veltkamp's split, each of at most 26 significant
// bits, so that k*bh and k*bl are exact; their sum rounded is ph = k*b
// rounded, and its error by Fast2Sum (|k*bl| <= |k*bh|) is pl, the pair of
// Dekker's product without its four partial products.
template <class L>
TAVRIN_FUSED_INLINE typename L::V fma_integer_times(typename L::V k, double b, typename L::V c) {
  if constexpr (L::kFusedInstruction) {
    return L::fma(k, L::set(b), c);
  } else {
    using V = typename L::V;
    const double split = b * tavrin_fused::kVeltkamp;
    const double bh = split - (split - b);
    const V high = L::mul(k, L::set(bh));
    const V low = L::mul(k, L::set(b - bh));
    const V ph = L::add(high, low);
    return fused_from_product<L>(ph, fast_sum_error<L>(high, low, ph), c);
  }
}

// Where c = 1.5 * 2^52 and |a*b| < 2^50 (a quotient rounded to an integer
// by adding c, whose ulp is 1): p = a*b rounded and p + c rounded give the
// integer nearest a*b unless p is a half-integer (nothing else between a*b
// and p can be one: a half-integer below 2^50 is a double, and p is the
// double nearest a*b). That case is seen exactly, d = p - ((p + c) - c)
// being +-1/2 there (both differences are exact), and only a vector that has
// it takes emulated_fma.
template <class L>
TAVRIN_FUSED_INLINE typename L::V fma_to_integer(typename L::V a, typename L::V b,
                                                 typename L::V c) {
  if constexpr (L::kFusedInstruction) {
    return L::fma(a, b, c);
  } else {
    using V = typename L::V;
    const V p = L::mul(a, b);
    const V z = L::add(p, c);
    const V d = L::sub(p, L::sub(z, c));
    if (L::any(L::either(L::eq(d, L::set(0.5)), L::eq(d, L::set(-0.5))))) {
      return emulated_fma<L>(a, b, c);
    }
    return z;
  }
}

#ifdef HWY_NAMESPACE
// A scalar lane kit Base with the fused operation of the target being
// compiled: the instruction where the target has one (x86-64's AVX2 and
// AVX-512 targets; every aarch64, ppc64le, s390x and riscv64 target), else
// Base's own. For scalar code compiled once per target, which then runs the
// code of the CPU's best target.
template <class Base>
struct WithTargetFma : Base {
#if HWY_NATIVE_FMA || TAVRIN_SCALAR_FMA_INSTRUCTION
  // The target's functions are compiled for an instruction set with the
  // fused operation: __builtin_fma is the instruction here.
  static constexpr bool kFusedInstruction = true;
  static double fma(double a, double b, double c) { return __builtin_fma(a, b, c); }
#endif
};
#endif

}  // namespace TAVRIN_FUSED_NAMESPACE
}  // namespace tavrin_fused

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_FUSED_NAMESPACE

#endif  // TAVRIN_FUSED_EMIT

// ---- the scalar operation -------------------------------------------------

#if !defined(HWY_NAMESPACE) && !defined(TAVRIN_FUSED_SCALAR_OP)
#define TAVRIN_FUSED_SCALAR_OP
namespace tavrin_fused {

// a*b + c rounded once: the instruction where this compilation has one, else
// the emulation (exact on the operands the header names).
inline double fma(double a, double b, double c) {
#if TAVRIN_SCALAR_FMA_INSTRUCTION
  return __builtin_fma(a, b, c);
#else
  return scalar::emulated_fma<ScalarBits>(a, b, c);
#endif
}

}  // namespace tavrin_fused
#endif
