// SPDX-License-Identifier: MIT
// tavrin_cabs and tavrin_cabs_n over the own layer: hypot's special values
// and path edges (support/hypot_cases.h) as z = x + iy with every sign and
// the parts exchanged, each with exactly its flags, in every rounding mode
// and on every dispatch target, alone, as one array, and at every length
// through the crossover to the scalar function; the array's bits against the
// scalar function's on random points; cabs(conj z) = cabs(-z) = cabs(z) =
// _hypot(re z, im z) bit for bit; and the caller's flags kept.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <complex>
#include <vector>

#include "mathlib.h"
#include "support/bits.h"
#include "support/dispatch_targets.h"
#include "support/hypot_cases.h"
#include "support/layer_special_cases.h"
#include "support/rng.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;
using hypot_cases::HypotCase;
using hypot_cases::kAllFlags;
using hypot_cases::kCases;
using layer_special_cases::kModes;
using layer_special_cases::Mode;

// The case's z with each sign on each part, and with the parts exchanged:
// hypot is even in each part and symmetric.
std::vector<complex> variants(const HypotCase& c) {
  std::vector<complex> v;
  for (const double sx : {1.0, -1.0}) {
    for (const double sy : {1.0, -1.0}) {
      v.emplace_back(std::copysign(c.x, sx * std::copysign(1.0, c.x)),
                     std::copysign(c.y, sy * std::copysign(1.0, c.y)));
      v.emplace_back(v.back().imag(), v.back().real());
    }
  }
  return v;
}

double scalar_in_mode(const Mode& mode, complex z, int& raised) {
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  const volatile double r = tavrin_cabs(z);
  raised = std::fetestexcept(kAllFlags);
  std::fesetround(FE_TONEAREST);
  return r;
}

std::vector<double> array_in_mode(const Mode& mode, const std::vector<complex>& z, int& raised) {
  std::vector<double> r(z.size());
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  tavrin_cabs_n(z.size(), z.data(), r.data());
  raised = std::fetestexcept(kAllFlags);
  std::fesetround(FE_TONEAREST);
  return r;
}

// Each case's eight variants alone (the scalar path), as an array of the
// eight repeated to 24 (whole vectors and a scalar tail), and every case at
// once (the union of the flags).
TEST(Cabs, SpecialValuesAndEdgesWithTheirFlagsInEveryModeOnEveryTarget) {
  for_each_target([] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      std::vector<complex> all;
      std::vector<double> all_expected;
      int all_flags = 0;
      for (const HypotCase& c : kCases) {
        SCOPED_TRACE(c.why);
        std::vector<complex> zs;
        for (int repeat = 0; repeat < 3; ++repeat) {
          for (const complex z : variants(c)) zs.push_back(z);
        }
        int raised;
        for (const complex z : variants(c)) {
          EXPECT_SAME_BITS(c.expected, scalar_in_mode(mode, z, raised));
          EXPECT_EQ(c.flags, raised);
        }
        const std::vector<double> r = array_in_mode(mode, zs, raised);
        for (const double v : r) EXPECT_SAME_BITS(c.expected, v);
        EXPECT_EQ(c.flags, raised);
        all.insert(all.end(), zs.begin(), zs.end());
        all_expected.insert(all_expected.end(), zs.size(), c.expected);
        all_flags |= c.flags;
      }
      int raised;
      const std::vector<double> r = array_in_mode(mode, all, raised);
      EXPECT_EQ(all_flags, raised);
      for (size_t i = 0; i < r.size(); ++i) EXPECT_SAME_BITS(all_expected[i], r[i]);
    }
  });
}

// Random parts over the whole range (random bit patterns, NaNs and
// infinities among them), of one magnitude, and far apart.
std::vector<complex> random_points() {
  SplitMix64 rng(0xCAB5);
  std::vector<complex> z;
  for (int i = 0; i < 30000; ++i) {
    if (i % 3 == 0) {
      z.emplace_back(from_bits(rng.next()), from_bits(rng.next()));
    } else if (i % 3 == 1) {
      z.emplace_back(rng.uniform(-4.0, 4.0), rng.uniform(-4.0, 4.0));
    } else {
      const int e = static_cast<int>(rng.next() % 2000) - 1000;
      z.emplace_back(std::ldexp(rng.uniform(-2.0, 2.0), e),
                     std::ldexp(rng.uniform(-2.0, 2.0), e - static_cast<int>(rng.next() % 64)));
    }
  }
  return z;
}

TEST(Cabs, IsTheLayersHypotEvenInEachPart) {
  for (const complex z : random_points()) {
    const double r = tavrin_cabs(z);
    SCOPED_TRACE(describe(z.real()) + " + i " + describe(z.imag()));
    EXPECT_SAME_BITS(_hypot(z.real(), z.imag()), r);
    EXPECT_SAME_BITS(r, tavrin_cabs(std::conj(z)));
    EXPECT_SAME_BITS(r, tavrin_cabs(-z));
    EXPECT_SAME_BITS(r, tavrin_cabs(complex(z.imag(), z.real())));
  }
}

// The array form gives the scalar function's bits (on the CPU's best target,
// in round to nearest) on every target, in every mode, at every length from
// 0 to 40 from a misaligned start and over the whole set.
TEST(Cabs, ArrayMatchesTheScalarFunctionInEveryModeOnEveryTarget) {
  const std::vector<complex> z = random_points();
  std::vector<double> expected(z.size());
  for (size_t i = 0; i < z.size(); ++i) expected[i] = tavrin_cabs(z[i]);
  for_each_target([&] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      int raised;
      const std::vector<double> got = array_in_mode(mode, z, raised);
      int reported = 0;
      for (size_t i = 0; i < z.size() && reported < 5; ++i) {
        if (same_bits(expected[i], got[i])) continue;
        ++reported;
        ADD_FAILURE() << "cabs(" << describe(z[i].real()) << " + i " << describe(z[i].imag())
                      << "): " << describe(got[i]) << ", the scalar function gives "
                      << describe(expected[i]);
      }
    }
    for (size_t n = 0; n <= 40; ++n) {
      std::vector<double> r(n + 1, -1.0);
      tavrin_cabs_n(n, z.data() + 1, r.data());
      for (size_t i = 0; i < n; ++i) EXPECT_SAME_BITS(expected[i + 1], r[i]) << "n = " << n;
      EXPECT_EQ(-1.0, r[n]) << "wrote past n = " << n;
    }
  });
}

TEST(Cabs, KeepsTheCallersFlags) {
  const std::vector<complex> z(20, complex(3.0, 4.0));
  std::vector<double> r(z.size());
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  const volatile double one = tavrin_cabs(z[0]);
  tavrin_cabs_n(z.size(), z.data(), r.data());
  EXPECT_EQ(FE_DIVBYZERO | FE_INVALID, std::fetestexcept(kAllFlags));
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(5.0, one);
  for (const double v : r) EXPECT_EQ(5.0, v);
}

}  // namespace
