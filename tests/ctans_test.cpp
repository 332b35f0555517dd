// SPDX-License-Identifier: MIT
// _ctans: the series of cosh 2|b| - cos x, x = _redupi(2|a|), bit for bit at
// the special values and against a quad-precision sum of the same series.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>

#include "support/bits.h"
#include "support/oracle.h"
#include "support/rng.h"
#include "tavrin_subr.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct CtansCase {
  double a, b;
  double expected;
  const char* why;
};

// The pass count in a note is where the loop ends.
const CtansCase kCases[] = {
    {0.0, 0.0, 0.0, "the stop test divides 0 by 0 and ends after 1 pass"},
    {0.1, 0.1, 0.04000017777783422,
     "X == Y: the second terms are 0, the stop test must not see that (4 passes)"},
    {0.25, 0.25, 0.25004340331600805, "X == Y, 4 passes"},
    {1.5707963267948966, 0.0, 7.498798913309288e-33, "at the pole: 2a reduces to -1.2e-16, 1 pass"},
    {1.5, 0.0, 0.010007503399554541, "1 + cos 3: 2a reduces to 3 - pi, 3 passes"},
    {0.7, 0.05, 0.8350370251555627, "6 passes"},
    {0.0, 0.5, 0.5430806348152436, "cosh 1 - 1, 5 passes"},
    {0.0, 1.0, 2.762195691083632, "cosh 2 - 1, 6 passes"},
    {0.0, 38.0, 5.074001940569447e+32, "40 passes"},
    {0.0, 38.517, 0x1.196af5060ef35p+110, "just below the +inf edge"},
    {0.0, 0x1.3422f71a30611p+5, 0x1.19757533ed5bcp+110, "the largest b with a finite result"},
    {0.0, 0x1.3422f71a30612p+5, kInf, "the next double: Y^m overflows first"},
    {0.0, 38.5171, kInf, "just past the +inf edge"},
    {0.0, 39.0, kInf, "Y^m overflows before the factorial brings it down (41 passes)"},
    {3373259426.0, 0.0, 0x1.f7544c94cee9fp+0,
     "saturated reduction of 2|a| with a finite result: only |a| may reach it"},
    {1e10, 0.0, -kInf, "saturated reduction: X is huge (8 passes)"},
    {kNaN, 0.0, kNaN, "NaN real part, 1 pass"},
    {0.0, kNaN, kNaN, "NaN imaginary part, 1 pass"},
    {0.0, kInf, kInf, "infinite imaginary part, finite real part"},
    {kInf, 0.0, kNaN, "infinite real part: the reduction gives NaN"},
};

TEST(Ctans, SpecialValuesAndEdgeCases) {
  for (const CtansCase& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_SAME_BITS(c.expected, _ctans({c.a, c.b}));
  }
}

TEST(Ctans, SignsOfBothPartsDoNotMatter) {
  for (const CtansCase& c : kCases) {
    SCOPED_TRACE(c.why);
    const double expected = _ctans({c.a, c.b});
    EXPECT_SAME_BITS(expected, _ctans({-c.a, c.b}));
    EXPECT_SAME_BITS(expected, _ctans({c.a, -c.b}));
    EXPECT_SAME_BITS(expected, _ctans({-c.a, -c.b}));
  }
}

struct Region {
  const char* name;
  double bound_ulp;
  std::complex<double> (*make)(SplitMix64&);
};

// a + ib with a and b in [0, 1].
std::complex<double> unit_square(SplitMix64& r) { return {r.uniform(0, 1), r.uniform(0, 1)}; }

// Uniform in [0.5, 1) times 2^-k for k in 0..39; one draw per statement, so
// that every compiler draws in the same order.
double scaled_down(SplitMix64& r) {
  const double m = r.uniform(0.5, 1);
  return std::ldexp(m, -static_cast<int>(r.next() % 40));
}

// a == b below pi/4: 2a is not reduced, so X == Y exactly.
std::complex<double> x_equals_y(SplitMix64& r) {
  const double a = 0.78 * scaled_down(r);
  return {a, a};
}

// b within a few ulp of a: the terms Y^m - X^m cancel.
std::complex<double> x_near_y(SplitMix64& r) {
  const double a = 0.78 * scaled_down(r);
  double b = a;
  for (int k = static_cast<int>(r.next() % 8); k > 0; --k) b = std::nextafter(b, 1.0);
  return {a, b};
}

// a within 2^-52..2^-10 of pi/2 and b as small: cos 2a + cosh 2b cancels.
std::complex<double> near_pole(SplitMix64& r) {
  const double d = r.log_uniform(-52, -10);
  return {kPiA / 2 + d, std::fabs(r.log_uniform(-52, -10))};
}

// b up to 38, the largest imaginary part that stays finite: every pass
// rounds the running powers and the factorial, and the error grows with the
// number of passes (40 at b = 38).
std::complex<double> large_b(SplitMix64& r) { return {r.uniform(0, 1.6), r.uniform(0, 38)}; }

const Region kRegions[] = {
    {"unit square", 5.0, unit_square}, {"X == Y", 2.5, x_equals_y},
    {"X close to Y", 3.0, x_near_y},   {"near the pole", 2.0, near_pole},
    {"b up to 38", 40.0, large_b},
};

// Against cosh 2|b| - cos x summed in quad with the same reduced x: the
// reduction's own error is _redupi's, and this measures the series alone.
TEST(Ctans, AccuracyAgainstQuadSeries) {
  for (const Region& region : kRegions) {
    SplitMix64 rng(7);
    double worst = 0.0;
    std::complex<double> worst_z;
    for (int i = 0; i < 100000; ++i) {
      const std::complex<double> z = region.make(rng);
      const double x = _redupi(std::fabs(z.real() + z.real()));
      const double y = std::fabs(z.imag() + z.imag());
      const double err = ulp_error(_ctans(z), cosh_minus_cos(x, y));
      if (err > worst) {
        worst = err;
        worst_z = z;
      }
    }
    std::printf("%-14s worst %.3f ulp at %a + %a i\n", region.name, worst, worst_z.real(),
                worst_z.imag());
    EXPECT_LE(worst, region.bound_ulp)
        << region.name << " at " << describe(worst_z.real()) << " + i " << describe(worst_z.imag());
  }
}

}  // namespace
