// SPDX-License-Identifier: MIT
// _cchsh with the real math-library layer: special values bit for bit, and
// both outputs against long double cosh and sinh (64-bit significands, so
// the reference is good to about 2^-11 ulp of a double).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "support/bits.h"
#include "support/flush_to_zero.h"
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
    {-709.0, 0x1.d422d2be5dc9cp+1021, -0x1.d422d2be5dc9cp+1021,
     "e^-709 is subnormal: both from e^-354.5, finite"},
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
#ifndef TAVRIN_TEST_LAYER_SLEEF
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
#endif

struct Bounds {
  double cosh, sinh;  // ulp
};

struct Band {
  const char* name;
  double lo, hi;    // x uniform in [lo, hi)
  bool both_signs;  // and as often -x
  Bounds libc;      // over this machine's C library
  Bounds sleef;     // over SLEEF's layer
};

// Worst errors measured with MPFR (tools/accuracy_report, 10^6 points per
// range), C library then SLEEF: 1.78 and 0.50, 2.23 and 2.44, 1.49 and 1.49,
// 1.89 and 2.49, 2.88 and 3.52 ulp.
const Band kBands[] = {
    // The layer's own cosh and sinh.
    {"|x| <= 0.5", 0.0, 0.5, true, {2.0, 2.0}, {1.0, 1.0}},
    // e - ei cancels where sinh is small: up to 2.4 ulp just below sinh = 1.
    {"0.5 < |x| <= 20", 0.5, 20.0, true, {2.0, 2.5}, {2.0, 2.5}},
    {"20 < |x| <= 708", 20.0, 708.0, true, {2.0, 2.0}, {2.0, 2.0}},
    // (0.5 h) h carries twice the error of h = e^(x/2).
    {"overflow band", 709.78, kLastFinite, false, {2.0, 2.0}, {2.6, 2.6}},
    // (0.5 / h) / h: twice the error of h and two roundings.
    {"subnormal band", -kLastFinite, -708.4, false, {3.0, 3.0}, {3.6, 3.6}},
};

#ifdef TAVRIN_TEST_LAYER_SLEEF
constexpr Bounds Band::*kLayer = &Band::sleef;
#else
constexpr Bounds Band::*kLayer = &Band::libc;
#endif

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
      EXPECT_LE(ec, (band.*kLayer).cosh) << band.name << ": cosh at " << describe(x);
      EXPECT_LE(es, (band.*kLayer).sinh) << band.name << ": sinh at " << describe(x);
      ASSERT_GE(ch, 1.0) << describe(x);
      ASSERT_EQ(std::signbit(x), std::signbit(sh)) << describe(x);
    }
    std::printf("%-16s cosh %.3f ulp, sinh %.3f ulp\n", band.name, worst_c, worst_s);
  }
}

// Where e^x is subnormal the results come from e^(x/2), a normal number, and
// nothing subnormal is computed with: flushing changes no bit.
TEST(Cchsh, SubnormalBandUnchangedByFlushToZero) {
  if (!FlushToZero::active) GTEST_SKIP() << "no flush-to-zero control on this machine";
  std::vector<double> xs = {
      -708.0, -708.4, -709.0, -kLastFinite, std::nextafter(-kLastFinite, -kInf),
      -745.2, -746.0, -kInf};
  SplitMix64 rng(7);
  for (int i = 0; i < 100000; ++i) xs.push_back(rng.uniform(-kLastFinite, -708.0));
  std::vector<double> cosh_default(xs.size()), sinh_default(xs.size());
  for (size_t i = 0; i < xs.size(); ++i) _cchsh(xs[i], &cosh_default[i], &sinh_default[i]);

  std::vector<double> cosh_flushed(xs.size()), sinh_flushed(xs.size());
  {
    const FlushToZero flush;
    volatile double tiny = 0x1p-1070;
    ASSERT_EQ(0.0, tiny * 1.0) << "flush-to-zero did not take effect";
    for (size_t i = 0; i < xs.size(); ++i) _cchsh(xs[i], &cosh_flushed[i], &sinh_flushed[i]);
  }
  for (size_t i = 0; i < xs.size(); ++i) {
    SCOPED_TRACE(describe(xs[i]));
    EXPECT_SAME_BITS(cosh_default[i], cosh_flushed[i]);
    EXPECT_SAME_BITS(sinh_default[i], sinh_flushed[i]);
    if (xs[i] >= -kLastFinite) {
      ASSERT_TRUE(std::isfinite(cosh_default[i]));
    }
  }
}

}  // namespace
