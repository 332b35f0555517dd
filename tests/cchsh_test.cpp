// SPDX-License-Identifier: MIT
// _cchsh with the real math-library layer: special values bit for bit, and
// both outputs against long double cosh and sinh, with bounds that allow for
// the layer's own error on this target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "mathlib.h"
#include "support/bits.h"
#include "support/flush_to_zero.h"
#include "support/oracle.h"
#include "support/rng.h"
#include "tavrin_subr.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest x whose e^x / 2 rounds below the largest double (with an
// exponential correct to about half an ulp).
constexpr double kLastFinite = 710.4758600739439;

struct SpecialCase {
  double x, cosh_expected, sinh_expected;
  const char* why;
};

// The values that do not depend on the layer's rounding.
const SpecialCase kSpecials[] = {
    {0.0, 1.0, 0.0, "cosh 0 and sinh 0"},
    {-0.0, 1.0, -0.0, "sinh keeps the sign of -0"},
    {800.0, kInf, kInf, "past the overflow band e^(x/2) squared overflows too"},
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

// For |x| <= 0.5 the C library's layer forwards x itself to its cosh and
// sinh: the results are theirs, bit for bit, down to the tiniest x.
#ifdef TAVRIN_TEST_LAYER_LIBC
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

// Where _exp(x) overflows for a finite x, both values are e^x / 2 formed as
// (0.5 h) h from h = _exp(x / 2): the bits follow from the layer's value of h,
// taken at run time (with glibc on x86-64, 1.1169973830808557e+308 at 710 and
// 1.7976931348621744e+308 at kLastFinite).
TEST(Cchsh, OverflowBandFromTheHalfExponential) {
  for (double x : {710.0, kLastFinite, std::nextafter(kLastFinite, kInf)}) {
    SCOPED_TRACE(describe(x));
    const double h = _exp(0.5 * x);
    double ch, sh;
    _cchsh(x, &ch, &sh);
    EXPECT_SAME_BITS((0.5 * h) * h, ch);
    EXPECT_SAME_BITS((0.5 * h) * h, sh);
  }
  double ch, sh;
  _cchsh(710.0, &ch, &sh);
  EXPECT_TRUE(std::isfinite(ch)) << "e^710 / 2 = 1.1169973830808555e+308 is finite";
}

// Where _exp(x) is below the smallest normal double, the values are
// +-(0.5 / h) / h from h = _exp(x / 2), finite down to -kLastFinite (with
// glibc on x86-64, +-0x1.d422d2be5dc9cp+1021 at -709).
TEST(Cchsh, BelowNormalBandFromTheHalfExponential) {
  for (double x : {-709.0, -kLastFinite, std::nextafter(-kLastFinite, -kInf)}) {
    SCOPED_TRACE(describe(x));
    const double h = _exp(0.5 * x);
    double ch, sh;
    _cchsh(x, &ch, &sh);
    EXPECT_SAME_BITS((0.5 / h) / h, ch);
    EXPECT_SAME_BITS(-((0.5 / h) / h), sh);
  }
  double ch, sh;
  _cchsh(-kLastFinite, &ch, &sh);
  EXPECT_TRUE(std::isfinite(ch)) << "e^710.4758600739439 / 2 is finite";
}

struct Band {
  const char* name;
  double lo, hi;    // x uniform in [lo, hi)
  bool both_signs;  // and as often -x
  // The bound in ulp is own + gain * (the layer's worst error over the same
  // arguments, measured at run time): what the routine's roundings add, and
  // how much the layer's error grows through them.
  double cosh_own, cosh_gain;
  double sinh_own, sinh_gain;
};

const Band kBands[] = {
    // _cosh and _sinh themselves.
    {"|x| <= 0.5", 0.0, 0.5, true, 0.0, 1.0, 0.0, 1.0},
    // e - ei cancels where sinh is small: the exponential's error grows by
    // up to coth 0.5 = 2.16 (2.04 ulp just below sinh = 1 with glibc).
    {"0.5 < |x| <= 20", 0.5, 20.0, true, 1.5, 1.0, 1.4, 2.2},
    {"20 < |x| <= 708", 20.0, 708.0, true, 1.5, 1.0, 1.5, 1.0},
    // (0.5 h) h: the half exponential's error counts twice.
    // (measured: 1.89 ulp with glibc, 2.49 with SLEEF's layer)
    {"overflow band", 709.78, kLastFinite, false, 1.5, 2.0, 1.5, 2.0},
    // (0.5 / h) / h: twice the error of h and two roundings (measured: 2.88
    // ulp with glibc, 3.52 with SLEEF's layer).
    {"subnormal band", -kLastFinite, -708.4, false, 2.0, 2.0, 2.0, 2.0},
};

// An argument with its long double cosh and sinh.
struct Sample {
  double x;
  quad cosh_ref, sinh_ref;
};

// The layer's error at x, in ulp, for the value _cchsh uses: _cosh and _sinh
// up to 0.5, else _exp(x), or _exp(x / 2) where _exp(x) leaves the normal
// range.
double layer_error(const Sample& p) {
  const double x = p.x;
  if (std::fabs(x) <= 0.5) {
    return std::max(ulp_error(_cosh(x), p.cosh_ref), ulp_error(_sinh(x), p.sinh_ref));
  }
  const long double xl = x;
  const double e = _exp(x);
  if (std::isfinite(e) && e >= 0x1p-1022) return ulp_error(e, quad_from(std::exp(xl)));
  return ulp_error(_exp(0.5 * x), quad_from(std::exp(0.5L * xl)));
}

// Against long double cosh and sinh where those carry more bits than a
// double (64 on x86, 106 or 113 elsewhere), so that the reference is good to
// about 2^-11 ulp.
TEST(Cchsh, AccurateAgainstLongDouble) {
  if (LDBL_MANT_DIG <= DBL_MANT_DIG) {
    GTEST_SKIP() << "long double is double here: no reference better than the C library";
  }
  for (const Band& band : kBands) {
    SplitMix64 rng(5);
    std::vector<Sample> samples(100000);
    double worst_layer = 0;
    for (Sample& p : samples) {
      p.x = rng.uniform(band.lo, band.hi);
      if (band.both_signs && (rng.next() & 1)) p.x = -p.x;
      const long double xl = p.x;
      p.cosh_ref = quad_from(std::cosh(xl));
      p.sinh_ref = quad_from(std::sinh(xl));
      worst_layer = std::max(worst_layer, layer_error(p));
    }
    const double cosh_bound = band.cosh_own + band.cosh_gain * worst_layer;
    const double sinh_bound = band.sinh_own + band.sinh_gain * worst_layer;
    double worst_c = 0, worst_s = 0;
    for (const Sample& p : samples) {
      double ch, sh;
      _cchsh(p.x, &ch, &sh);
      const double ec = ulp_error(ch, p.cosh_ref);
      const double es = ulp_error(sh, p.sinh_ref);
      worst_c = std::max(worst_c, ec);
      worst_s = std::max(worst_s, es);
      EXPECT_LE(ec, cosh_bound) << band.name << ": cosh at " << describe(p.x);
      EXPECT_LE(es, sinh_bound) << band.name << ": sinh at " << describe(p.x);
      ASSERT_GE(ch, 1.0) << describe(p.x);
      ASSERT_EQ(std::signbit(p.x), std::signbit(sh)) << describe(p.x);
    }
    std::printf("%-16s cosh %.3f ulp, sinh %.3f ulp (layer %.3f ulp)\n", band.name, worst_c,
                worst_s, worst_layer);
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
