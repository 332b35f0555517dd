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
#include "support/unary_complex.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;
using unary_complex::Case;
using unary_complex::kAllFlags;
using unary_complex::point;
constexpr int kInexact = FE_INEXACT;
constexpr int kTiny = FE_INEXACT | FE_UNDERFLOW;
constexpr double kInf = HUGE_VAL;
const double kNaN = std::nan("");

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

constexpr unary_complex::Function kCsqrt = {tavrin_csqrt, tavrin_csqrt_n};

TEST(Csqrt, SpecialValuesExactRootsAndEdgesWithTheirFlagsInEveryModeOnEveryTarget) {
  unary_complex::check_cases(kCsqrt, kCases);
}

// The principal root: re >= 0 (+0 included), im with y's sign, w^2 close to
// z, and conj symmetry bit for bit.
TEST(Csqrt, IsThePrincipalRootAndConjSymmetric) {
  for (const complex z : unary_complex::random_points()) {
    SCOPED_TRACE(point(z));
    const complex w = unary_complex::conj_checked(kCsqrt, z);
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

TEST(Csqrt, ArrayMatchesTheScalarFunctionInEveryModeOnEveryTarget) {
  unary_complex::check_array_matches_scalar(kCsqrt, unary_complex::random_points());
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
