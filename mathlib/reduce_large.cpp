// SPDX-License-Identifier: MIT
// reduce_half_pi_large: Payne and Hanek's reduction by pi/2 (reduce_large.h).
#include "reduce_large.h"

#include <cstdint>
#include <cstring>

#include "fp_rules.h"
#include "layer_steps.h"
#include "layer_tables.h"

namespace tavrin_layer {
namespace {

using std::uint64_t;

// a*b = hi 2^64 + lo: the compiler's 128-bit product where it has one, else
// from 32-bit halves.
void multiply(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
#if defined(__SIZEOF_INT128__)
  __extension__ typedef unsigned __int128 u128;
  const u128 p = static_cast<u128>(a) * b;
  hi = static_cast<uint64_t>(p >> 64);
  lo = static_cast<uint64_t>(p);
#else
  const uint64_t a0 = a & 0xFFFFFFFFu;
  const uint64_t a1 = a >> 32;
  const uint64_t b0 = b & 0xFFFFFFFFu;
  const uint64_t b1 = b >> 32;
  const uint64_t p00 = a0 * b0;
  const uint64_t p01 = a0 * b1;
  const uint64_t p10 = a1 * b0;
  const uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  lo = (mid << 32) | (p00 & 0xFFFFFFFFu);
  hi = a1 * b1 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
#endif
}

// The number of leading zero bits of v != 0.
int leading_zeros(uint64_t v) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_clzll(v);
#else
  int n = 0;
  for (uint64_t bit = uint64_t{1} << 63; (v & bit) == 0; bit >>= 1) ++n;
  return n;
#endif
}

// 2^e for e in [-1022, 1023], from its bit pattern.
double power_of_two(int e) {
  const uint64_t u = static_cast<uint64_t>(e + 1023) << 52;
  double p;
  std::memcpy(&p, &u, sizeof p);
  return p;
}

}  // namespace

double reduce_half_pi_large(double x, double* rh, double* rl) {
  uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  const int e = static_cast<int>((u >> 52) & 0x7FF) - 1075;  // |x| = m 2^e, e >= -32
  const uint64_t m = (u & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  // The window of 192 bits from bit e - 1 of 2/pi, which is bit e + 62 of
  // the table (its first word is zero).
  const int first = e + 62;
  const int w = first / 64;
  const int s = first % 64;
  uint64_t window[3];
  for (int t = 0; t < 3; ++t) {
    window[t] = kTwoOverPiWords[w + t] << s;
    if (s != 0) window[t] |= kTwoOverPiWords[w + t + 1] >> (64 - s);
  }
  // p = m * window: x 2/pi mod 4 with the point at bit 190 (p3 holds only
  // multiples of 4).
  uint64_t h0, l0, h1, l1, h2, l2;
  multiply(m, window[0], h0, l0);
  multiply(m, window[1], h1, l1);
  multiply(m, window[2], h2, l2);
  const uint64_t p0 = l2;
  const uint64_t p1 = h2 + l1;
  const uint64_t carry1 = p1 < h2 ? 1 : 0;
  uint64_t p2 = h1 + l0;
  p2 += carry1;
  // The quarter turns k mod 4, and the fraction f in 190 bits, rounded to
  // the nearest quarter: f >= 1/2 counts one more and leaves f - 1 < 0.
  double q = static_cast<double>(p2 >> 62);
  const uint64_t mask62 = (uint64_t{1} << 62) - 1;
  uint64_t f2 = p2 & mask62;
  uint64_t f1 = p1;
  uint64_t f0 = p0;
  const bool negative = ((f2 >> 61) & 1) != 0;
  if (negative) {  // |f - 1| = 2^190 - f
    q = q == 3.0 ? 0.0 : q + 1.0;
    f0 = ~f0 + 1;
    f1 = ~f1 + (f0 == 0 ? 1 : 0);
    f2 = (~f2 + (f0 == 0 && f1 == 0 ? 1 : 0)) & mask62;
  }
  // The leading 106 bits of f: the three words shifted so that its top bit
  // is bit 63 of `top`, by `shift` bits in all.
  int shift;
  uint64_t top, next;
  if (f2 != 0) {
    const int z = leading_zeros(f2);
    shift = z;
    top = (f2 << z) | (z != 0 ? f1 >> (64 - z) : 0);
    next = (f1 << z) | (z != 0 ? f0 >> (64 - z) : 0);
  } else if (f1 != 0) {
    const int z = leading_zeros(f1);
    shift = 64 + z;
    top = (f1 << z) | (z != 0 ? f0 >> (64 - z) : 0);
    next = f0 << z;
  } else if (f0 != 0) {
    const int z = leading_zeros(f0);
    shift = 128 + z;
    top = f0 << z;
    next = 0;
  } else {  // not met by any double (see the header), kept for safety
    *rh = 0.0;
    *rl = 0.0;
    return q;
  }
  // f 2^-190 = top 2^(-62 - shift) + ..., as fh + fl: the top 53 bits and
  // the next 53, each an exact double.
  const uint64_t hi53 = top >> 11;
  const uint64_t lo53 = ((top & 0x7FFu) << 42) | (next >> 22);
  // Both conversions and both scalings are exact (shift <= 190, so the
  // powers stay normal).
  const double fh =
      static_cast<double>(static_cast<std::int64_t>(hi53)) * power_of_two(-51 - shift);
  const double fl =
      static_cast<double>(static_cast<std::int64_t>(lo53)) * power_of_two(-104 - shift);
  // r = (fh + fl) pi/2.
  double ph, pe;
  scalar::exact_product<ScalarLanes>(fh, kHalfPiHigh, ph, pe);
  const double t = pe + (fh * kHalfPiLow + fl * kHalfPiHigh);
  double h = ph + t;
  double l = scalar::sum_error<ScalarLanes>(ph, t, h);
  if (negative) {
    h = -h;
    l = -l;
  }
  if (x < 0.0) {
    h = -h;
    l = -l;
    q = q == 0.0 ? 0.0 : 4.0 - q;
  }
  *rh = h;
  *rl = l;
  return q;
}

}  // namespace tavrin_layer
