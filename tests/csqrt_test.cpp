// SPDX-License-Identifier: MIT
// tavrin_csqrt and tavrin_csqrt_n: C17 G.6.4.2's special values, exact
// roots and the edges of the range with exactly their flags, in every
// rounding mode and on every dispatch target, alone and as one array; the
// array's bits against the scalar function's on random points at every
// length through the crossover, in place too; csqrt(conj z) = conj
// csqrt(z) bit for bit, the principal branch on both sides of the cut; and
// the caller's flags kept.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <complex>
#include <vector>

#include "support/bits.h"
#include "support/dispatch_targets.h"
#include "support/layer_special_cases.h"
#include "support/rng.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;
using layer_special_cases::kModes;
using layer_special_cases::Mode;

constexpr int kAllFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;
constexpr int kInexact = FE_INEXACT;
constexpr int kTiny = FE_INEXACT | FE_UNDERFLOW;
constexpr double kInf = HUGE_VAL;
const double kNaN = std::nan("");

struct Case {
  complex z;
  double re, im;
  int flags;
  const char* why;
};

// The annex's special values in its order, then exact roots (no flag), then
// the range's edges.
const Case kCases[] = {
    {{0.0, 0.0}, 0.0, 0.0, 0, "csqrt(+0 + i0) = +0 + i0"},
    {{-0.0, 0.0}, 0.0, 0.0, 0, "csqrt(-0 + i0) = +0 + i0"},
    {{-0.0, -0.0}, 0.0, -0.0, 0, "csqrt(-0 - i0) = +0 - i0"},
    {{1.0, kInf}, kInf, kInf, 0, "x + i inf: +inf + i inf"},
    {{-kInf, -kInf}, kInf, -kInf, 0, "x - i inf: +inf - i inf, x infinite too"},
    {{kNaN, kInf}, kInf, kInf, 0, "NaN + i inf: +inf + i inf"},
    {{-kInf, 1.0}, 0.0, kInf, 0, "-inf + iy: +0 + i inf"},
    {{-kInf, -2.0}, 0.0, -kInf, 0, "-inf - iy: +0 - i inf"},
    {{kInf, 1.0}, kInf, 0.0, 0, "+inf + iy: +inf + i0"},
    {{kInf, -0.0}, kInf, -0.0, 0, "+inf - i0: +inf - i0"},
    {{-kInf, kNaN}, kNaN, kInf, 0, "-inf + i NaN: NaN + i inf (the sign unspecified)"},
    {{kInf, kNaN}, kInf, kNaN, 0, "+inf + i NaN: +inf + i NaN"},
    {{kNaN, 1.0}, kNaN, kNaN, 0, "NaN + iy: NaN + i NaN"},
    {{1.0, kNaN}, kNaN, kNaN, 0, "x + i NaN: NaN + i NaN"},
    {{kNaN, kNaN}, kNaN, kNaN, 0, "NaN + i NaN"},
    {{-4.0, 0.0}, 0.0, 2.0, 0, "the cut from above: +0 + 2i"},
    {{-4.0, -0.0}, 0.0, -2.0, 0, "the cut from below: +0 - 2i"},
    {{4.0, -0.0}, 2.0, -0.0, 0, "the positive axis keeps the zero's sign"},
    {{3.0, 4.0}, 2.0, 1.0, 0, "(2 + i)^2, exact"},
    {{-3.0, -4.0}, 1.0, -2.0, 0, "(1 - 2i)^2, exact"},
    {{-0.0, 2.0}, 1.0, 1.0, 0, "(1 + i)^2, exact"},
    {{-0x1p1020, 0.0}, 0.0, 0x1p510, 0, "a huge negative real, exact"},
    {{0.0, 0x1p-1073}, 0x1p-537, 0x1p-537, 0, "a subnormal imaginary part, exact"},
    {{DBL_MAX, DBL_MAX},
     0x1.19435caffa9f8p+512,
     0x1.d203138f6c828p+510,
     kInexact,
     "the largest parts: no overflow"},
    {{-DBL_MAX, DBL_MAX},
     0x1.d203138f6c828p+510,
     0x1.19435caffa9f8p+512,
     kInexact,
     "the largest parts, x < 0"},
    {{0x1p-1074, 0x1p-1074},
     0x1.19435caffa9f9p-537,
     0x1.d203138f6c828p-539,
     kInexact,
     "the least parts: normal results, no underflow"},
    {{-0x1p-1074, -0x1p-1074},
     0x1.d203138f6c828p-539,
     -0x1.19435caffa9f9p-537,
     kInexact,
     "the least parts, x < 0"},
    {{0x1p1020, 0x1p-1074},
     0x1p510,
     0.0,
     kTiny,
     "a part far below the other: the quotient underflows to 0"},
    {{-1.0, 0x1p-1074}, 0.0, 1.0, kTiny, "just above the cut: the real part underflows to 0"},
    {{1.0, 0x1p-1060},
     1.0,
     0x1p-1061,
     kInexact,
     "a subnormal quotient 2^-3183 below 2^-1061, exact once scaled back: no underflow"},
    {{4.0, 0x1.4p-1072}, 2.0, 0x1p-1074, kTiny, "a subnormal quotient that rounds"},
};

complex scalar_in_mode(const Mode& mode, complex z, int& raised) {
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  const complex w = tavrin_csqrt(z);
  raised = std::fetestexcept(kAllFlags);
  std::fesetround(FE_TONEAREST);
  return w;
}

std::vector<complex> array_in_mode(const Mode& mode, const std::vector<complex>& z, int& raised) {
  std::vector<complex> w(z.size());
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  tavrin_csqrt_n(z.size(), z.data(), w.data());
  raised = std::fetestexcept(kAllFlags);
  std::fesetround(FE_TONEAREST);
  return w;
}

std::string point(complex z) { return describe(z.real()) + " + i " + describe(z.imag()); }

// Each case alone (the scalar path) and conjugated, as an array of 24 (whole
// vectors and a scalar tail), and every case at once (the union of the
// flags).
TEST(Csqrt, SpecialValuesExactRootsAndEdgesWithTheirFlagsInEveryModeOnEveryTarget) {
  for_each_target([] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      std::vector<complex> all;
      int all_flags = 0;
      for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        int raised;
        const complex w = scalar_in_mode(mode, c.z, raised);
        EXPECT_SAME_BITS(c.re, w.real());
        EXPECT_SAME_BITS(c.im, w.imag());
        EXPECT_EQ(c.flags, raised);
        const complex v = scalar_in_mode(mode, std::conj(c.z), raised);
        EXPECT_SAME_BITS(c.re, v.real());
        if (!std::isnan(c.re)) {
          EXPECT_SAME_BITS(-c.im, v.imag());  // NaN - i inf: either sign
        }
        EXPECT_EQ(c.flags, raised);
        const std::vector<complex> zs(24, c.z);
        for (const complex u : array_in_mode(mode, zs, raised)) {
          EXPECT_SAME_BITS(c.re, u.real());
          EXPECT_SAME_BITS(c.im, u.imag());
        }
        EXPECT_EQ(c.flags, raised);
        all.push_back(c.z);
        all_flags |= c.flags;
      }
      int raised;
      const std::vector<complex> w = array_in_mode(mode, all, raised);
      EXPECT_EQ(all_flags, raised);
      for (size_t i = 0; i < w.size(); ++i) {
        SCOPED_TRACE(kCases[i].why);
        EXPECT_SAME_BITS(kCases[i].re, w[i].real());
        EXPECT_SAME_BITS(kCases[i].im, w[i].imag());
      }
    }
  });
}

// Random parts over the whole range (random bit patterns, NaNs and
// infinities among them), of one magnitude, far apart, and on both sides of
// the negative real axis.
std::vector<complex> random_points() {
  SplitMix64 rng(0xC5C7);
  std::vector<complex> z;
  for (int i = 0; i < 30000; ++i) {
    if (i % 4 == 0) {
      z.emplace_back(from_bits(rng.next()), from_bits(rng.next()));
    } else if (i % 4 == 1) {
      z.emplace_back(rng.uniform(-4.0, 4.0), rng.uniform(-4.0, 4.0));
    } else if (i % 4 == 2) {
      const int e = static_cast<int>(rng.next() % 2000) - 1000;
      z.emplace_back(std::ldexp(rng.uniform(-2.0, 2.0), e),
                     std::ldexp(rng.uniform(-2.0, 2.0), e - static_cast<int>(rng.next() % 64)));
      if (rng.next() & 1) z.back() = {z.back().imag(), z.back().real()};
    } else {
      z.emplace_back(-rng.log_uniform(-30, 30) * (rng.next() & 1 ? 1 : -1),
                     std::ldexp(rng.uniform(-1.0, 1.0), -static_cast<int>(rng.next() % 1100)));
    }
  }
  return z;
}

// The principal root: re >= 0 (+0 included), im with y's sign, w^2 close to
// z, and conj symmetry bit for bit.
TEST(Csqrt, IsThePrincipalRootAndConjSymmetric) {
  for (const complex z : random_points()) {
    SCOPED_TRACE(point(z));
    const complex w = tavrin_csqrt(z);
    const complex v = tavrin_csqrt(std::conj(z));
    EXPECT_SAME_BITS(w.real(), v.real());
    EXPECT_SAME_BITS(-w.imag(), v.imag());
    if (std::isnan(z.real()) || std::isnan(z.imag())) continue;
    EXPECT_FALSE(std::signbit(w.real()));
    EXPECT_EQ(std::signbit(z.imag()), std::signbit(w.imag()));
    // |w^2 - z| within a few ulps of |z| where nothing over- or underflows.
    const double m = std::abs(z);
    if (m > 0x1p-900 && m < 0x1p900) {
      const complex w2 = w * w;
      EXPECT_LE(std::abs(w2 - z), 0x1p-50 * m);
    }
  }
}

// The array form gives the scalar function's bits (on the CPU's best target,
// in round to nearest) on every target, in every mode, at every length from
// 0 to 40 from a misaligned start, in place, and over the whole set.
TEST(Csqrt, ArrayMatchesTheScalarFunctionInEveryModeOnEveryTarget) {
  const std::vector<complex> z = random_points();
  std::vector<complex> expected(z.size());
  for (size_t i = 0; i < z.size(); ++i) expected[i] = tavrin_csqrt(z[i]);
  const auto same = [](complex a, complex b) {
    return same_bits(a.real(), b.real()) && same_bits(a.imag(), b.imag());
  };
  for_each_target([&] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      int raised;
      const std::vector<complex> got = array_in_mode(mode, z, raised);
      int reported = 0;
      for (size_t i = 0; i < z.size() && reported < 5; ++i) {
        if (same(expected[i], got[i])) continue;
        ++reported;
        ADD_FAILURE() << "csqrt(" << point(z[i]) << "): " << point(got[i])
                      << ", the scalar function gives " << point(expected[i]);
      }
    }
    const complex marker(-1.0, -1.0);
    for (size_t n = 0; n <= 40; ++n) {
      std::vector<complex> w(n + 1, marker);
      tavrin_csqrt_n(n, z.data() + 1, w.data());
      for (size_t i = 0; i < n; ++i) EXPECT_TRUE(same(expected[i + 1], w[i])) << "n = " << n;
      EXPECT_TRUE(same(marker, w[n])) << "wrote past n = " << n;
      std::vector<complex> in_place(z.begin() + 1, z.begin() + 1 + static_cast<long>(n));
      tavrin_csqrt_n(n, in_place.data(), in_place.data());
      for (size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(same(expected[i + 1], in_place[i])) << "in place, n = " << n;
      }
    }
  });
}

TEST(Csqrt, KeepsTheCallersFlags) {
  const std::vector<complex> z(20, complex(3.0, 4.0));
  std::vector<complex> w(z.size());
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  const complex one = tavrin_csqrt(z[0]);
  tavrin_csqrt_n(z.size(), z.data(), w.data());
  EXPECT_EQ(FE_DIVBYZERO | FE_INVALID, std::fetestexcept(kAllFlags));
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(complex(2.0, 1.0), one);
  for (const complex v : w) EXPECT_EQ(complex(2.0, 1.0), v);
}

}  // namespace
