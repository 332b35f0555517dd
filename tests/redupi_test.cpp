// SPDX-License-Identifier: MIT
// _redupi: x minus the nearest multiple of pi, bit for bit at the special
// values, the boundaries and the hard cases, within 1 ulp of x - k*pi away
// from multiples of pi and within its absolute bound near them, where t*P1 is
// exact.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/bits.h"
#include "support/near_multiples_of_pi.h"
#include "support/oracle.h"
#include "support/rng.h"
#include "tavrin_subr.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RedupiCase {
  double x;
  double expected;
  const char* why;
};

const RedupiCase kCases[] = {
    {0.0, 0.0, "+0 stays +0"},
    {-0.0, -0.0, "-0 stays -0: 0.5 is added to -0 / pi, the multiple is 0"},
    {1.0, 1.0, "multiple 0"},
    {3.0, -0.14159265358979323, "multiple 1, result below zero"},
    {100.0, -0.5309649148733836, "multiple 32"},
    {1.5707963267948966, -1.5707963267948966, "quotient exactly 0.5: the half goes away from zero"},
    {-1.5707963267948966, 1.5707963267948966, "quotient exactly -0.5"},
    {1.5707963267948963, -1.570796326794897, "quotient 0.5 - 2^-54: adding 0.5 rounds it to 1.0"},
    {-1.5707963267948963, 1.570796326794897, "the same below zero"},
    {4.71238898038469, -1.5707963267948968,
     "quotient exactly 1.5 (the double nearest 3pi/2): multiple 2"},
    {1e9, 0.5773953638967404, "multiple 318309886"},
    {6e9, 0.32277967880226116,
     "beyond 2^26 pi t*P1 rounds: the exact x - k pi is 0.3227798874185177780 (the nearest double "
     "0.32277988741851776)"},
    {0x1.921fb53dfa52bp+32, -0x1.161f91b0dc36ep-22,
     "2147483646 pi: multiple 2147483646, the last one below the saturated value"},
    {-0x1.921fb5411e921p+32, 0x1.1840fa7110fbap-22,
     "-2147483647 pi: multiple -2147483647, the last one above the saturated value"},
    {1e10, 3253481150.880584, "multiple saturated at 2147483647"},
    {-1e10, -3253481147.738991, "multiple saturated at -2147483648"},
    {1e300, 1e300, "far past saturation: x minus 2147483647 pi rounds back to x"},
    {kInf, kInf, "the multiple saturates and inf - t*P survives"},
    {-kInf, -kInf, "likewise below"},
    {kNaN, kNaN, "NaN quotient gives the multiple -2^31; the result stays NaN"},
};

// Doubles just below a halfway quotient (k + 1/2) pi: which multiple is
// removed depends on the last bit of x / pi, so the divisor and the rounding
// of q + 0.5 show here (the nearer multiple would give about -pi/2).
const RedupiCase kHalfway[] = {
    {0x1.921fb54442d16p+0, 0x1.921fb54442d16p+0, "two doubles below pi/2: multiple 0"},
    {0x1.2d97c7f3321d1p+2, 0x1.921fb54442d14p+0, "just below 3pi/2: multiple 1"},
    {0x1.07e4cef4cbd97p+5, 0x1.921fb54442cfap+0, "just below 10.5 pi: multiple 10"},
    {0x1.d418e90175c7cp+7, 0x1.921fb54442bf7p+0, "just below 74.5 pi: multiple 74"},
};

// The doubles nearest a multiple of pi, where x - k*pi is tiny: each of P1,
// P2 and P3 and the split's own error (8.7e-35 per multiple) show in the bits.
const RedupiCase kNearMultiples[] = {
    {0x1.6c6cbc45dc8dep+6, 0x1.6d61b58c99cp-60, "29 pi, 1.2e-18 away"},
    {0x1.9eb7148f354d6p+22, 0x1.d0afa32c6p-53, "2162818 pi"},
    {0x1.b951f1572eba5p+24, -0x1.f54f522p-59, "9206271 pi, 3.4e-18 away: the worst, 8e6 ulp"},
    {0x1.1726926f7c621p+26, -0x1.dc6f7f19p-52, "23293177 pi"},
    {0x1.b951f1572eba5p+27, -0x1.f54f522p-56, "73650168 pi, beyond 2^26 pi (t*P1 exact here)"},
    {0x1.6409e69b372ep+32, -0x1.e0000011ed97ap-22,
     "1901372461 pi: t*P1 rounds, the result is 4.5e-7 from x - k pi"},
};

template <size_t N>
void expect_table(const RedupiCase (&cases)[N]) {
  for (const RedupiCase& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_SAME_BITS(c.expected, _redupi(c.x));
  }
}

TEST(Redupi, SpecialValuesAndBoundaries) { expect_table(kCases); }
TEST(Redupi, HalfwayQuotientsBitForBit) { expect_table(kHalfway); }
TEST(Redupi, NearestMultiplesOfPiBitForBit) { expect_table(kNearMultiples); }

// For |x| <= 2^26 pi the products t*P1 and t*P2 are exact, and so are
// x - t*P1 and, below 1, the next subtraction. What is left: half an ulp of
// t*P3 (below 2^-84, as |t*P3| < 2^-30), the split's error |t| * 8.7e-35
// (below 5.9e-27), half an ulp of r, and half an ulp of r - t*P2 once it is
// above 1. Checked at the doubles nearest multiples of pi, where the result is
// tiny, and at k times the double nearest pi for random k (within a few ulp
// of k*pi).
TEST(Redupi, AbsoluteBoundNearMultiplesOfPi) {
  constexpr double kBeyondRounding = 5.8e-26;
  const double limit = 0x1p26 * kPiA;
  auto check = [&](double x, double k) {
    const double r = _redupi(x);
    ASSERT_EQ(k, removed_multiple(x, r)) << describe(x);
    const auto exact = minus_multiple_of_pi(x, k);
    const double ulp_exact = std::ldexp(1.0, std::ilogb(static_cast<double>(exact)) - 52);
    const double bound = std::ldexp(0.5, std::ilogb(r) - 52) + kBeyondRounding;
    EXPECT_LE(ulp_error(r, exact), bound / ulp_exact) << describe(x);
  };
  for (const NearMultipleOfPi& c : kNearMultiplesOfPi) {
    if (c.x > limit) continue;
    check(c.x, c.k);
    check(-c.x, -c.k);
  }
  SplitMix64 rng(3);
  for (int i = 0; i < 100000; ++i) {
    const double k = static_cast<double>(1 + rng.next() % (1u << 26));
    check(k * kPiA, k);
  }
}

// The last quotients below and above the saturation thresholds: the
// multiple there is 2147483647 (resp. -2147483648) whether or not it
// saturates, so the result is continuous across them.
TEST(Redupi, SaturationIsContinuous) {
  const double pi = kPiA;
  for (double x : {2147483646.5 * pi, 2147483647.0 * pi, 2147483647.5 * pi, 2147483648.0 * pi}) {
    SCOPED_TRACE(describe(x));
    EXPECT_EQ(2147483647.0, removed_multiple(x, _redupi(x)));
  }
  for (double x :
       {-2147483647.5 * pi, -2147483648.0 * pi, -2147483648.5 * pi, -2147483649.0 * pi}) {
    SCOPED_TRACE(describe(x));
    EXPECT_EQ(-2147483648.0, removed_multiple(x, _redupi(x)));
  }
}

// Within 1 ulp of x - k*pi for the multiple k the routine removed, over
// magnitudes from 2^-30 to 2^26*pi; the result lies in [-pi/2, pi/2] up to the
// quotient's rounding (2^-52 |x|).
TEST(Redupi, AccurateWhereTheHighProductIsExact) {
  SplitMix64 rng(1);
  const double limit = 0x1p26 * kPiA;
  double worst = 0.0;
  double worst_x = 0.0;
  for (int i = 0; i < 200000; ++i) {
    double x = (i % 2) ? rng.log_uniform(-30, 28) : rng.uniform(-limit, limit);
    if (std::fabs(x) > limit) x = std::fmod(x, limit);
    const double r = _redupi(x);
    const double k = removed_multiple(x, r);
    ASSERT_EQ(k, std::nearbyint(k));
    const double err = ulp_error(r, minus_multiple_of_pi(x, k));
    if (err > worst) {
      worst = err;
      worst_x = x;
    }
    ASSERT_LE(std::fabs(r), kPiA / 2 + 0x1p-52 * std::fabs(x)) << describe(x);
    ASSERT_LE(std::fabs(k - static_cast<double>(minus_multiple_of_pi(x, 0.0) /
                                                minus_multiple_of_pi(0.0, -1.0))),
              0.5 + 1e-6)
        << "not the nearest multiple for " << describe(x);
  }
  EXPECT_LE(worst, 1.0) << "at " << describe(worst_x);
}

// Halfway quotients: near x = (k + 1/2) pi the quotient rounds one way or the
// other, but either multiple leaves r within 1 ulp of x - k*pi and close to
// +-pi/2.
TEST(Redupi, HalfwayQuotients) {
  for (int k = -1000; k <= 1000; ++k) {
    const double centre = (k + 0.5) * kPiA;
    double x = std::nextafter(centre, -kInf);
    for (int step = 0; step < 3; ++step, x = std::nextafter(x, kInf)) {
      const double r = _redupi(x);
      const double m = removed_multiple(x, r);
      EXPECT_TRUE(m == k || m == k + 1) << describe(x);
      EXPECT_LE(ulp_error(r, minus_multiple_of_pi(x, m)), 1.0) << describe(x);
    }
  }
}

}  // namespace
