// SPDX-License-Identifier: MIT
// tavrin_clog and tavrin_clog_n: C17 G.6.3.2's special values, the exact
// logarithms and the edges of the range with exactly their flags, in every
// rounding mode and on every dispatch target, alone and as one array; the
// array's bits against the scalar function's at every length through the
// crossover, in place too; clog(conj z) = conj clog(z) bit for bit, the
// principal branch on both sides of the cut, both parts against long double
// away from |z| = 1; and the caller's flags kept.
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
// pi, pi/2, pi/4 and 3pi/4 rounded to nearest.
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;

// The annex's special values in its order, then exact results, then the
// range's edges. Every value is correctly rounded (mpmath at 400 bits).
// Inexact comes with a part that rounds (pi, pi/2, ...), not with the
// annex's infinities, zeros and NaNs themselves.
const Case kCases[] = {
    {{-0.0, 0.0}, -kInf, kPi, FE_DIVBYZERO | kInexact, "clog(-0 + i0) = -inf + i pi"},
    {{0.0, 0.0}, -kInf, 0.0, FE_DIVBYZERO, "clog(+0 + i0) = -inf + i0"},
    {{1.0, kInf}, kInf, kHalfPi, kInexact, "x + i inf: +inf + i pi/2"},
    {{-0.0, kInf}, kInf, kHalfPi, kInexact, "x + i inf, x = -0: +inf + i pi/2"},
    {{1.0, kNaN}, kNaN, kNaN, 0, "x + i NaN: NaN + i NaN"},
    {{-kInf, 1.0}, kInf, kPi, kInexact, "-inf + iy: +inf + i pi"},
    {{kInf, 1.0}, kInf, 0.0, 0, "+inf + iy: +inf + i0"},
    {{-kInf, kInf}, kInf, kThreeQuarterPi, kInexact, "-inf + i inf: +inf + i 3pi/4"},
    {{kInf, kInf}, kInf, kQuarterPi, kInexact, "+inf + i inf: +inf + i pi/4"},
    {{kInf, kNaN}, kInf, kNaN, 0, "+inf + i NaN: +inf + i NaN"},
    {{-kInf, kNaN}, kInf, kNaN, 0, "-inf + i NaN: +inf + i NaN"},
    {{kNaN, 1.0}, kNaN, kNaN, 0, "NaN + iy: NaN + i NaN"},
    {{kNaN, kInf}, kInf, kNaN, 0, "NaN + i inf: +inf + i NaN"},
    {{kNaN, kNaN}, kNaN, kNaN, 0, "NaN + i NaN"},
    {{1.0, 0.0}, 0.0, 0.0, 0, "clog(1) = +0, exact"},
    {{-1.0, 0.0}, 0.0, kPi, kInexact, "the cut from above: +0 + i pi"},
    {{-1.0, -0.0}, 0.0, -kPi, kInexact, "the cut from below: +0 - i pi"},
    {{0.0, 1.0}, 0.0, kHalfPi, kInexact, "clog(i) = i pi/2"},
    {{-0.0, -1.0}, 0.0, -kHalfPi, kInexact, "clog(-i) = -i pi/2"},
    {{0.5, 0.5}, -0x1.62e42fefa39efp-2, kQuarterPi, kInexact, "|z|^2 = 1/2, the band's lower end"},
    {{1.0, 1.0}, 0x1.62e42fefa39efp-2, kQuarterPi, kInexact, "|z|^2 = 2, the band's upper end"},
    {{0.6, 0.8}, 0x1.999999999999ap-56, 0x1.dac670561bb50p-1, kInexact, "|z| within 2^-55 of 1"},
    {{0x1.fffffffffffffp-1, 0x1p-26},
     0x1p-107,
     0x1p-26,
     kInexact,
     "x^2 + y^2 - 1 = 2^-106: the cancellation loses nothing"},
    {{0x1.0000000000001p+0, 0x1p-30},
     0x1.007ffffffffffp-52,
     0x1.ffffffffffffep-31,
     kInexact,
     "just outside the unit circle"},
    {{DBL_MAX, DBL_MAX},
     0x1.63108c75a1936p+9,
     kQuarterPi,
     kInexact,
     "the largest parts: |z| above DBL_MAX, no overflow"},
    {{-DBL_MAX, 0.0}, 0x1.62e42fefa39efp+9, kPi, kInexact, "the largest negative real"},
    {{0x1p-1074, 0x1p-1074},
     -0x1.740bf7c0d927cp+9,
     kQuarterPi,
     kInexact,
     "the least parts, scaled: no underflow"},
    {{0x1p-1074, 0.0}, -0x1.74385446d71c3p+9, 0.0, kInexact, "the least positive real"},
    {{1e-300, 1e-300}, -0x1.5936e7f98a06ep+9, kQuarterPi, kInexact, "tiny parts"},
    {{0x1.7e43c8800759cp+996, 0x1.56e1fc2f8f359p-997},
     0x1.5963447f87fb5p+9,
     0.0,
     kTiny,
     "parts far apart: the imaginary part underflows to 0"},
    {{3.0, 0x1p-1074}, 0x1.193ea7aad030bp+0, 0.0, kTiny, "2^-1074/3 underflows to 0"},
    {{1.0, 0x1p-1074}, 0.0, 0x1p-1074, kTiny, "the real part 2^-2149 underflows to 0"},
    {{1.0, 0x1.fffffffffffffp-520},
     0x0.0000800000000p-1022,
     0x1.fffffffffffffp-520,
     kTiny,
     "the real part y^2/2 rounds into the subnormals"},
    {{1.0, 0x1p-520},
     0x0.0000200000000p-1022,
     0x1p-520,
     0,
     "the real part y^2/2 = 2^-1041 and the imaginary part y are exact: no flag"},
};

constexpr unary_complex::Function kClog = {tavrin_clog, tavrin_clog_n};

TEST(Clog, SpecialValuesExactResultsAndEdgesWithTheirFlagsInEveryModeOnEveryTarget) {
  unary_complex::check_cases(kClog, kCases);
}

// The principal branch: the imaginary part in [-pi, pi] with y's sign, conj
// symmetry bit for bit; and where long double has 11 more bits and |z| is
// away from 1 (no cancellation in log|z|), both parts within 1 ulp of it.
TEST(Clog, IsThePrincipalBranchConjSymmetricAndWithinAnUlp) {
  for (const complex z : unary_complex::random_points()) {
    SCOPED_TRACE(point(z));
    const complex w = unary_complex::conj_checked(kClog, z);
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) continue;
    EXPECT_EQ(std::signbit(z.imag()), std::signbit(w.imag()));
    EXPECT_LE(std::fabs(w.imag()), kPi);
    if (LDBL_MANT_DIG < 64) continue;
    const long double x = z.real(), y = z.imag();
    const long double re = std::log(std::hypot(x, y));
    const long double im = std::atan2(y, x);
    if (std::fabs(re) > 0.1L && std::isnormal(static_cast<double>(im))) {
      EXPECT_LE(std::fabs(w.real() - re), std::ldexp(std::fabs(re), -52)) << "the real part";
      EXPECT_LE(std::fabs(w.imag() - im), std::ldexp(std::fabs(im), -52)) << "the imaginary part";
    }
  }
}

TEST(Clog, ArrayMatchesTheScalarFunctionInEveryModeOnEveryTarget) {
  unary_complex::check_array_matches_scalar(kClog, unary_complex::random_points());
}

TEST(Clog, KeepsTheCallersFlags) {
  const std::vector<complex> z(20, complex(-1.0, 0.0));
  std::vector<complex> w(z.size());
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  const complex one = tavrin_clog(z[0]);
  tavrin_clog_n(z.size(), z.data(), w.data());
  EXPECT_EQ(FE_DIVBYZERO | FE_INVALID | FE_INEXACT, std::fetestexcept(kAllFlags));
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(complex(0.0, kPi), one);
  for (const complex v : w) EXPECT_EQ(complex(0.0, kPi), v);
}

}  // namespace
