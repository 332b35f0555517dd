// SPDX-License-Identifier: MIT
// reduce_half_pi_large (reduce_large.h) in every lane of a vector, for the
// target being compiled: the same integer algorithm in 64-bit lanes, so that
// each lane gets the scalar function's rh, rl and k bit for bit. Included by
// the lane kit (layer_lanes.h) after hwy/highway.h and the templates of
// layer_steps.h, inside the loop of foreach_target.h; Highway's functions
// only, so that it compiles for sizeless vectors too.
#if defined(TAVRIN_REDUCE_LARGE_LANES_H) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_REDUCE_LARGE_LANES_H
#undef TAVRIN_REDUCE_LARGE_LANES_H
#else
#define TAVRIN_REDUCE_LARGE_LANES_H
#endif

#include <cstdint>

#include "layer_steps.h"
#include "layer_tables.h"

HWY_BEFORE_NAMESPACE();
namespace tavrin_layer {
namespace HWY_NAMESPACE {
namespace reduce_large_lanes {

namespace hn = hwy::HWY_NAMESPACE;
using DU = hn::ScalableTag<std::uint64_t>;
using VU = hn::Vec<DU>;
using MU = hn::Mask<DU>;

inline VU u64(std::uint64_t c) { return hn::Set(DU(), c); }

// The product of the low 32 bits of a and b in each lane (exact): MulEven
// on the lanes' lower halves, or, on the one lane of the scalar target
// (which has no narrower vector), the product of the lane's values.
inline VU mul32(VU a, VU b) {
#if HWY_TARGET == HWY_SCALAR
  const std::uint64_t low32 = 0xFFFFFFFFu;
  return hn::Set(DU(), (hn::GetLane(a) & low32) * (hn::GetLane(b) & low32));
#else
  const hn::Repartition<std::uint32_t, DU> d32;
  return hn::MulEven(hn::BitCast(d32, a), hn::BitCast(d32, b));
#endif
}

#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
// kTwoOverPiWords[start[i] + j] in lane i of t_j, j = 0..3, for the four
// lanes of d4: one unaligned load of four words per lane, and the four
// loads transposed.
template <class D4>
inline void transposed_words(D4 d4, const std::int64_t* start, hn::Vec<D4>& t0, hn::Vec<D4>& t1,
                             hn::Vec<D4>& t2, hn::Vec<D4>& t3) {
  const auto r0 = hn::LoadU(d4, kTwoOverPiWords + start[0]);
  const auto r1 = hn::LoadU(d4, kTwoOverPiWords + start[1]);
  const auto r2 = hn::LoadU(d4, kTwoOverPiWords + start[2]);
  const auto r3 = hn::LoadU(d4, kTwoOverPiWords + start[3]);
  const auto even01 = hn::InterleaveLower(d4, r0, r1);
  const auto odd01 = hn::InterleaveUpper(d4, r0, r1);
  const auto even23 = hn::InterleaveLower(d4, r2, r3);
  const auto odd23 = hn::InterleaveUpper(d4, r2, r3);
  t0 = hn::ConcatLowerLower(d4, even23, even01);
  t1 = hn::ConcatLowerLower(d4, odd23, odd01);
  t2 = hn::ConcatUpperUpper(d4, even23, even01);
  t3 = hn::ConcatUpperUpper(d4, odd23, odd01);
}
#endif

// t_j = kTwoOverPiWords[w + j] in each lane, j = 0..3 (w <= 16). On vectors
// of four and eight lanes (AVX2, AVX-512) from one load of four words per
// lane, transposed in fours: cheaper than four gathers. Elsewhere gathered.
inline void table_words(hn::Vec<hn::RebindToSigned<DU>> w, VU& t0, VU& t1, VU& t2, VU& t3) {
#if HWY_TARGET == HWY_AVX2
  HWY_ALIGN std::int64_t start[4];
  hn::Store(w, hn::RebindToSigned<DU>(), start);
  transposed_words(DU(), start, t0, t1, t2, t3);
#elif HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
  HWY_ALIGN std::int64_t start[8];
  hn::Store(w, hn::RebindToSigned<DU>(), start);
  const hn::Half<DU> dh;
  hn::Vec<hn::Half<DU>> a0, a1, a2, a3, b0, b1, b2, b3;
  transposed_words(dh, start, a0, a1, a2, a3);
  transposed_words(dh, start + 4, b0, b1, b2, b3);
  t0 = hn::Combine(DU(), b0, a0);
  t1 = hn::Combine(DU(), b1, a1);
  t2 = hn::Combine(DU(), b2, a2);
  t3 = hn::Combine(DU(), b3, a3);
#else
  t0 = hn::GatherIndex(DU(), kTwoOverPiWords, w);
  t1 = hn::GatherIndex(DU(), kTwoOverPiWords + 1, w);
  t2 = hn::GatherIndex(DU(), kTwoOverPiWords + 2, w);
  t3 = hn::GatherIndex(DU(), kTwoOverPiWords + 3, w);
#endif
}

// m*w = hi 2^64 + lo for m < 2^53, from the four 32-bit products
// (m1 = m >> 32): t = m0 w1 + (m0 w0 >> 32) and u = m1 w0 + (t mod 2^32)
// stay below 2^64, and lo = (u mod 2^32) 2^32 + (m0 w0 mod 2^32).
inline void multiply(VU m, VU m1, VU w, VU& hi, VU& lo) {
  const VU w1 = hn::ShiftRight<32>(w);
  const VU low32 = u64(0xFFFFFFFFu);
  const VU p00 = mul32(m, w);
  const VU t = hn::Add(mul32(m, w1), hn::ShiftRight<32>(p00));
  const VU u = hn::Add(mul32(m1, w), hn::And(t, low32));
  lo = hn::Or(hn::ShiftLeft<32>(u), hn::And(p00, low32));
  hi = hn::Add(mul32(m1, w1), hn::Add(hn::ShiftRight<32>(t), hn::ShiftRight<32>(u)));
}

// m*w mod 2^64.
inline VU multiply_low(VU m, VU m1, VU w) {
  const VU cross = hn::Add(mul32(m, hn::ShiftRight<32>(w)), mul32(m1, w));
  return hn::Add(mul32(m, w), hn::ShiftLeft<32>(cross));
}

// The 64 bits of hi:lo from bit 63 - z of hi down, for z in [0, 63]: lo's
// part is shifted right by 1 and then 63 - z, so that no count reaches 64
// (z = 0 takes none of lo).
inline VU funnel(VU hi, VU lo, VU z) {
  return hn::Or(hn::Shl(hi, z), hn::Shr(hn::ShiftRight<1>(lo), hn::Sub(u64(63), z)));
}

// The integer v < 2^53 as a double, exactly: its low 52 bits in 2^52's
// pattern are the double 2^52 + (v mod 2^52), less 2^52 where bit 52 is 0.
template <class D>
inline hn::Vec<D> to_double(D d, VU v) {
  const auto biased = hn::BitCast(d, hn::Or(hn::And(v, u64((std::uint64_t{1} << 52) - 1)),
                                            hn::BitCast(DU(), hn::Set(d, kTwo52))));
  const auto bit52 = hn::RebindMask(d, hn::TestBit(v, u64(std::uint64_t{1} << 52)));
  return hn::Sub(biased, hn::IfThenZeroElse(bit52, hn::Set(d, kTwo52)));
}

// The biased exponent of v < 2^32 as a double: v in 2^52's pattern is the
// double 2^52 + v, and less 2^52 it is v exactly.
template <class D>
inline VU exponent_of(D d, VU v) {
  const auto biased = hn::BitCast(d, hn::Or(v, hn::BitCast(DU(), hn::Set(d, kTwo52))));
  return hn::ShiftRight<52>(hn::BitCast(DU(), hn::Sub(biased, hn::Set(d, kTwo52))));
}

// The number of leading zero bits of each lane v != 0 (v = 0 gives a
// number in [0, 63] too): from the top bit of its upper half where that is
// not zero, else of its lower half, each read from the exponent of the half
// as a double (exponents 1023 to 1054 for bits 0 to 31).
template <class D>
inline VU leading_zeros(D d, VU v) {
  const VU upper = hn::ShiftRight<32>(v);
  const VU z =
      hn::IfThenElse(hn::Ne(upper, hn::Zero(DU())), hn::Sub(u64(1023 + 31), exponent_of(d, upper)),
                     hn::Sub(u64(1023 + 63), exponent_of(d, hn::And(v, u64(0xFFFFFFFFu)))));
  return hn::And(z, u64(63));
}

}  // namespace reduce_large_lanes

// reduce_half_pi_large's rh, rl and k (as kShifter + k mod 4) in the lanes
// `large` of x (finite, |x| >= 2^20); the other lanes keep rh, rl and q, and
// reduce 2^20 meanwhile so that every lane's integers stay in range.
// Step by step as the scalar function: the window of 192 bits of 2/pi from
// each lane's own bit (four gathered words, shifted by its own count), the
// three products of m by them, the rounding to the nearest quarter turn and
// the negation of the fraction in three words, its leading 106 bits, and
// from there the exact conversions and the same floating-point operations
// (exact_product and sum_error) in the same order.
template <class L>
HWY_INLINE void reduce_half_pi_large_lanes(typename L::V x, typename L::M large, typename L::V& rh,
                                           typename L::V& rl, typename L::V& q) {
  using namespace reduce_large_lanes;
  using D = typename L::D;
  using V = typename L::V;
  const D d;
  const hn::RebindToSigned<DU> di;
  const VU u = hn::BitCast(DU(), L::select(large, x, L::set(kMediumLimit)));
  const VU zero = hn::Zero(DU());
  // |x| = m 2^e with e = (biased exponent) - 1075; the window starts at bit
  // e + 62 of the table, bit s of word w.
  const VU m = hn::Or(hn::And(u, u64((std::uint64_t{1} << 52) - 1)), u64(std::uint64_t{1} << 52));
  const VU m1 = hn::ShiftRight<32>(m);
  const VU first = hn::Sub(hn::And(hn::ShiftRight<52>(u), u64(0x7FF)), u64(1075 - 62));
  const auto w = hn::BitCast(di, hn::ShiftRight<6>(first));
  const VU s = hn::And(first, u64(63));
  VU t0, t1, t2, t3;
  table_words(w, t0, t1, t2, t3);
  VU h1, l1, h2, l2;
  multiply(m, m1, funnel(t1, t2, s), h1, l1);
  multiply(m, m1, funnel(t2, t3, s), h2, l2);
  const VU l0 = multiply_low(m, m1, funnel(t0, t1, s));
  // p = m * window with the point at bit 190; the carry out of h2 + l1 is
  // the top bit of (h2 & l1) | ((h2 | l1) & ~p1).
  const VU p0 = l2;
  const VU p1 = hn::Add(h2, l1);
  const VU carry1 = hn::ShiftRight<63>(hn::Or(hn::And(h2, l1), hn::AndNot(p1, hn::Or(h2, l1))));
  const VU p2 = hn::Add(hn::Add(h1, l0), carry1);
  // k mod 4 and the fraction f in 190 bits; f >= 1/2 counts one more and
  // leaves 2^190 - f, negated word by word with the borrows.
  const VU negative_bit = hn::And(hn::ShiftRight<61>(p2), u64(1));
  const MU negative = hn::Ne(negative_bit, zero);
  const VU k = hn::And(hn::Add(hn::ShiftRight<62>(p2), negative_bit), u64(3));
  const VU mask62 = u64((std::uint64_t{1} << 62) - 1);
  const MU zero0 = hn::Eq(p0, zero);
  const MU zero01 = hn::And(zero0, hn::Eq(p1, zero));
  const VU f0 = hn::IfThenElse(negative, hn::Sub(zero, p0), p0);
  const VU f1 = hn::IfThenElse(negative, hn::Sub(hn::Not(p1), hn::VecFromMask(DU(), zero0)), p1);
  const VU f2 = hn::And(
      hn::IfThenElse(negative, hn::Sub(hn::Not(p2), hn::VecFromMask(DU(), zero01)), p2), mask62);
  // The leading 106 bits of f: the top nonzero word and the two below it,
  // shifted by its leading zeros. The top word is f2 in every lane for
  // every double (f >= 2^-62, reduce_large.h), which is all that is then
  // computed; the general selection stays for the others.
  VU shift, top, next;
  if (hn::AllTrue(DU(), hn::Ne(f2, zero))) {
    shift = leading_zeros(d, f2);
    top = funnel(f2, f1, shift);
    next = funnel(f1, f0, shift);
  } else {
    const MU in2 = hn::Ne(f2, zero);
    const MU in1 = hn::Ne(f1, zero);
    const VU a = hn::IfThenElse(in2, f2, hn::IfThenElse(in1, f1, f0));
    const VU b = hn::IfThenElse(in2, f1, hn::IfThenElseZero(in1, f0));
    const VU c = hn::IfThenElseZero(in2, f0);
    const VU z = leading_zeros(d, a);
    shift = hn::Add(z, hn::IfThenZeroElse(in2, hn::IfThenElse(in1, u64(64), u64(128))));
    top = funnel(a, b, z);
    next = funnel(b, c, z);
  }
  // fh = hi53 2^(-51 - shift), built from its fields (hi53 has bit 52
  // set), and fl = lo53 2^(-104 - shift): both exact, as the scalar
  // function's conversions and scalings.
  const VU hi53 = hn::ShiftRight<11>(top);
  const VU lo53 = hn::Or(hn::ShiftLeft<42>(hn::And(top, u64(0x7FF))), hn::ShiftRight<22>(next));
  const V fh = hn::BitCast(d, hn::Add(hi53, hn::ShiftLeft<52>(hn::Sub(u64(1023), shift))));
  const V fl = L::mul(to_double(d, lo53),
                      hn::BitCast(d, hn::ShiftLeft<52>(hn::Sub(u64(1023 - 104), shift))));
  V ph, pe;
  exact_product<L>(fh, L::set(kHalfPiHigh), ph, pe);
  const V t = L::add(pe, L::add(L::mul(fh, L::set(kHalfPiLow)), L::mul(fl, L::set(kHalfPiHigh))));
  const V h = L::add(ph, t);
  const V l = sum_error<L>(ph, t, h);
  // The sign: negated once for f >= 1/2 and once for x < 0 (-k mod 4).
  const VU sign = hn::ShiftRight<63>(u);
  const VU flip = hn::ShiftLeft<63>(hn::Xor(negative_bit, sign));
  const VU k_signed =
      hn::And(hn::Sub(hn::Xor(k, hn::Sub(zero, sign)), hn::Sub(zero, sign)), u64(3));
  // f = 0 is met by no double (reduce_large.h): 0 and the unsigned k, as
  // the scalar function gives.
  const MU nothing = hn::Eq(hn::Or(hn::Or(f2, f1), f0), zero);
  const auto none = hn::RebindMask(d, nothing);
  const V hs = hn::IfThenZeroElse(none, hn::BitCast(d, hn::Xor(hn::BitCast(DU(), h), flip)));
  const V ls = hn::IfThenZeroElse(none, hn::BitCast(d, hn::Xor(hn::BitCast(DU(), l), flip)));
  const V ks = hn::BitCast(
      d, hn::Or(hn::BitCast(DU(), L::set(kShifter)), hn::IfThenElse(nothing, k, k_signed)));
  rh = L::select(large, hs, rh);
  rl = L::select(large, ls, rl);
  q = L::select(large, ks, q);
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_layer
HWY_AFTER_NAMESPACE();

#endif  // TAVRIN_REDUCE_LARGE_LANES_H
