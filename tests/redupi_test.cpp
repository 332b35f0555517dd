// SPDX-License-Identifier: MIT
// _redupi: x minus the nearest multiple of pi, bit for bit at the special
// values and boundaries, and within 1 ulp of x - k*pi where t*P1 is exact.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/bits.h"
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
    {6e9, 0.32277967880226116, "beyond 2^26 pi t*P1 rounds: x - k pi is 0.32277988741851778"},
    {1e10, 3253481150.880584, "multiple saturated at 2147483647"},
    {-1e10, -3253481147.738991, "multiple saturated at -2147483648"},
    {1e300, 1e300, "far past saturation: x minus 2147483647 pi rounds back to x"},
    {kInf, kInf, "the multiple saturates and inf - t*P survives"},
    {-kInf, -kInf, "likewise below"},
    {kNaN, kNaN, "NaN quotient gives the multiple -2^31; the result stays NaN"},
};

TEST(Redupi, SpecialValuesAndBoundaries) {
  for (const RedupiCase& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_SAME_BITS(c.expected, _redupi(c.x));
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
