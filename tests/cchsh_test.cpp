// SPDX-License-Identifier: MIT
// _cchsh with the real math-library layer: special values bit for bit, and
// both outputs against long double cosh and sinh (64-bit significands, so
// the reference is good to about 2^-11 ulp of a double).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "support/bits.h"
#include "support/oracle.h"
#include "support/rng.h"
#include "tavrin_subr.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest x whose e^x / 2 rounds below the largest double.
constexpr double kLastFinite = 710.4758600739439;

struct SpecialCase {
  double x, cosh_expected, sinh_expected;
  const char* why;
};

const SpecialCase kSpecials[] = {
    {0.0, 1.0, 0.0, "cosh 0 and sinh 0"},
    {-0.0, 1.0, -0.0, "sinh keeps the sign of -0"},
    {710.0, 1.1169973830808557e+308, 1.1169973830808557e+308,
     "exp overflows, cosh 710 = 1.1169973830808555e+308 does not"},
    {kLastFinite, 1.7976931348621744e+308, 1.7976931348621744e+308, "the last finite value"},
    {std::nextafter(kLastFinite, kInf), kInf, kInf, "the next double overflows"},
    {-746.0, kInf, -kInf, "exp underflows to +0: 0.5 / 0 is +inf"},
    {kInf, kInf, kInf, "+inf"},
    {-kInf, kInf, -kInf, "-inf: exp gives +0"},
    {kNaN, kNaN, kNaN, "NaN by way of exp"},
};

TEST(Cchsh, SpecialValues) {
  for (const SpecialCase& c : kSpecials) {
    SCOPED_TRACE(c.why);
    double ch, sh;
    _cchsh(c.x, &ch, &sh);
    EXPECT_SAME_BITS(c.cosh_expected, ch);
    EXPECT_SAME_BITS(c.sinh_expected, sh);
  }
}

// For |x| <= 0.5 the default layer forwards x itself to the C library's cosh
// and sinh: the results are theirs, bit for bit, down to the tiniest x.
TEST(Cchsh, SmallArgumentsGiveTheCLibrarysValues) {
  SplitMix64 rng(9);
  for (int i = 0; i < 200000; ++i) {
    const double x = (i % 2) ? rng.uniform(-0.5, 0.5) : rng.log_uniform(-1074, -1) / 2;
    double ch, sh;
    _cchsh(x, &ch, &sh);
    ASSERT_TRUE(same_bits(std::cosh(x), ch)) << "cosh at " << describe(x);
    ASSERT_TRUE(same_bits(std::sinh(x), sh)) << "sinh at " << describe(x);
  }
}

struct Band {
  const char* name;
  double lo, hi;      // x uniform in [lo, hi)
  bool both_signs;    // and as often -x
  double cosh_bound;  // ulp
  double sinh_bound;  // ulp
};

const Band kBands[] = {
    // The C library's own cosh and sinh.
    {"|x| <= 0.5", 0.0, 0.5, true, 2.0, 2.0},
    // e - ei cancels where sinh is small: 2.04 ulp just below sinh = 1.
    {"0.5 < |x| <= 20", 0.5, 20.0, true, 2.0, 2.5},
    {"20 < |x| <= 708", 20.0, 708.0, true, 2.0, 2.0},
    {"overflow band", 709.78, kLastFinite, false, 2.0, 2.0},
    // e^x is subnormal: 0.5 / e^x carries only the bits e^x had.
    {"subnormal band", -kLastFinite, -708.4, false, 8.5, 8.5},
};

TEST(Cchsh, AccurateAgainstLongDouble) {
  for (const Band& band : kBands) {
    SplitMix64 rng(5);
    double worst_c = 0, worst_s = 0;
    for (int i = 0; i < 100000; ++i) {
      double x = rng.uniform(band.lo, band.hi);
      if (band.both_signs && (rng.next() & 1)) x = -x;
      double ch, sh;
      _cchsh(x, &ch, &sh);
      const long double xl = x;
      const double ec = ulp_error(ch, static_cast<quad>(std::cosh(xl)));
      const double es = ulp_error(sh, static_cast<quad>(std::sinh(xl)));
      worst_c = std::max(worst_c, ec);
      worst_s = std::max(worst_s, es);
      EXPECT_LE(ec, band.cosh_bound) << band.name << ": cosh at " << describe(x);
      EXPECT_LE(es, band.sinh_bound) << band.name << ": sinh at " << describe(x);
      ASSERT_GE(ch, 1.0) << describe(x);
      ASSERT_EQ(std::signbit(x), std::signbit(sh)) << describe(x);
    }
    std::printf("%-16s cosh %.3f ulp, sinh %.3f ulp\n", band.name, worst_c, worst_s);
  }
}

}  // namespace
