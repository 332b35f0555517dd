// SPDX-License-Identifier: MIT
// tavrin_catanh, tavrin_catan and their array forms: C17 G.6.2.3's special
// values, both sides of the cuts, the branch points, huge, tiny and
// subnormal parts, each with exactly its flags, in every rounding mode and
// on every dispatch target, alone and as one array; oddness and conj
// symmetry bit for bit; catan(z) = -i catanh(iz) bit for bit; the arrays'
// bits against the scalar functions' at every length from 0 to 40, in place
// too; and the caller's flags kept.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <complex>
#include <vector>

#include "support/unary_complex.h"
#include "tavrin_complex.h"

namespace {

using unary_complex::Case;
using unary_complex::complex;
using unary_complex::Function;
using unary_complex::kAllFlags;
using unary_complex::point;
using unary_complex::same;

constexpr int kInexact = FE_INEXACT;
constexpr int kTiny = FE_INEXACT | FE_UNDERFLOW;
constexpr double kInf = HUGE_VAL;
const double kNaN = std::nan("");
// pi/2 and pi/4 rounded: 0x3FF921FB54442D18, 0x3FE921FB54442D18.
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;

// The annex's special values in its order, then the cuts, the branch
// points and the range's edges; every finite value below is the correctly
// rounded one (mpmath at 3000 bits).
const Case kCatanhCases[] = {
    {{0.0, 0.0}, 0.0, 0.0, 0, "catanh(+0 + i0) = +0 + i0"},
    {{-0.0, 0.0}, -0.0, 0.0, 0, "catanh(-0 + i0) = -0 + i0"},
    {{0.0, kNaN}, 0.0, kNaN, 0, "catanh(+0 + i NaN) = +0 + i NaN"},
    {{-0.0, kNaN}, -0.0, kNaN, 0, "catanh(-0 + i NaN) = -0 + i NaN"},
    {{1.0, 0.0}, kInf, 0.0, FE_DIVBYZERO, "catanh(+1 + i0) = +inf + i0, divide-by-zero"},
    {{-1.0, -0.0}, -kInf, -0.0, FE_DIVBYZERO, "catanh(-1 - i0) = -inf - i0, divide-by-zero"},
    {{1.0, kInf}, 0.0, kHalfPi, kInexact, "x + i inf: +0 + i pi/2"},
    {{-0.0, kInf}, -0.0, kHalfPi, kInexact, "-0 + i inf: -0 + i pi/2 (odd, conj)"},
    {{1.0, kNaN}, kNaN, kNaN, 0, "nonzero x + i NaN: NaN + i NaN"},
    {{kInf, 1.0}, 0.0, kHalfPi, kInexact, "+inf + iy: +0 + i pi/2"},
    {{kInf, -2.0}, 0.0, -kHalfPi, kInexact, "+inf - iy: +0 - i pi/2"},
    {{-kInf, 0.0}, -0.0, kHalfPi, kInexact, "-inf + i0: -0 + i pi/2"},
    {{kInf, kInf}, 0.0, kHalfPi, kInexact, "+inf + i inf: +0 + i pi/2"},
    {{kInf, kNaN}, 0.0, kNaN, 0, "+inf + i NaN: +0 + i NaN"},
    {{-kInf, kNaN}, -0.0, kNaN, 0, "-inf + i NaN: -0 + i NaN"},
    {{kNaN, 1.0}, kNaN, kNaN, 0, "NaN + iy: NaN + i NaN"},
    {{kNaN, kInf}, 0.0, kHalfPi, kInexact, "NaN + i inf: +0 (this library's sign) + i pi/2"},
    {{kNaN, -kInf}, 0.0, -kHalfPi, kInexact, "NaN - i inf: +0 - i pi/2"},
    {{kNaN, kNaN}, kNaN, kNaN, 0, "NaN + i NaN"},
    {{2.0, 0.0}, 0x1.193ea7aad030bp-1, kHalfPi, kInexact, "the cut from above: log(3)/2 + i pi/2"},
    {{2.0, -0.0}, 0x1.193ea7aad030bp-1, -kHalfPi, kInexact, "the cut from below: - i pi/2"},
    {{-2.0, 0.0}, -0x1.193ea7aad030bp-1, kHalfPi, kInexact, "the cut beyond -1, from above"},
    {{2.0, 0x1p-1074},
     0x1.193ea7aad030bp-1,
     kHalfPi,
     kInexact,
     "just above the cut: no underflow beside pi/2"},
    {{0x1.8p+0, 0x1p-600}, 0x1.9c041f7ed8d33p-1, kHalfPi, kInexact, "log(5)/2 just above the cut"},
    {{0x1.0000000000001p+0, 0.0},
     0x1.25e4f7b2737fap+4,
     kHalfPi,
     kInexact,
     "the double after 1 on the cut"},
    {{-0x1.0000000000001p+0, -0.0},
     -0x1.25e4f7b2737fap+4,
     -kHalfPi,
     kInexact,
     "the double before -1 on the cut, from below"},
    {{0x1.fffffffffffffp-1, 0.0},
     0x1.2b708872320e2p+4,
     0.0,
     kInexact,
     "the double before 1: log(2^54 - 1)/2, Im exact"},
    {{1.0, 0x1p-1074},
     0x1.74910d52d3052p+8,
     kQuarterPi,
     kInexact,
     "the branch point beside the least subnormal: log(2^1075)/2 + i pi/4"},
    {{1.0, -0x1p-60}, 0x1.52417db067f38p+4, -kQuarterPi, kInexact, "the branch point from below"},
    {{0x1p-1, 0x1p-1}, 0x1.9c041f7ed8d33p-2, 0x1.1b6e192ebbe44p-1, kInexact, "an ordinary point"},
    {{0.0, 1.0}, 0.0, kQuarterPi, kInexact, "the imaginary axis: i atan(1)"},
    {{DBL_MAX, DBL_MAX},
     0x0.2000000000000p-1022,
     kHalfPi,
     kTiny,
     "the largest parts: 1/(4 DBL_MAX) + i pi/2, no overflow, a subnormal real part"},
    {{0x1p60, 0.0}, 0x1p-60, kHalfPi, kInexact, "huge on the cut: 1/x + i pi/2"},
    {{1.0, 0x1p1000}, 0.0, kHalfPi, kTiny, "x/|z|^2 = 2^-2000 underflows to 0"},
    {{0x1p30, 0x1p30},
     0x1p-31,
     0x1.921fb54242d18p+0,
     kInexact,
     "huge: pi/2 - y/|z|^2 = pi/2 - 2^-31"},
    {{0x1.24e077aa0a361p+1021, 0x1.d4b4e5aa8dfb5p+4},
     0x1.bf8868b8b9353p-1022,
     kHalfPi,
     kInexact,
     "1/x just above 2^-1022: no underflow (nor from the parts' scaled squares)"},
    {{0x1p799, 0x1p-482},
     0x1p-799,
     kHalfPi,
     kInexact,
     "a part far below a huge other: its scaled square left out, no underflow"},
    {{0x1p-1074, 0x1p-1074}, 0x1p-1074, 0x1p-1074, kTiny, "the least subnormals: z itself"},
    {{0x1p-30, -0x1p-30}, 0x1p-30, -0x1p-30, kInexact, "tiny: z itself, correctly rounded"},
    {{0x1.8p-1022, 0.0}, 0x1.8p-1022, 0.0, kInexact, "tiny normal: no underflow"},
    {{0.0, 0x1p-1074}, 0.0, 0x1p-1074, kTiny, "a subnormal imaginary part alone"},
    {{0x1p-1, 0x1p-1074},
     0x1.193ea7aad030bp-1,
     0x1p-1074,
     kTiny,
     "Im = (4/3) 2^-1074 rounded once"},
    {{0x1p-1074, 0x1p-1},
     0x1p-1074,
     0x1.dac670561bb4fp-2,
     kTiny,
     "Re = (4/5) 2^-1074 rounded once"},
};

// catan(z) = -i catanh(iz): its cuts on the imaginary axis beyond +-i.
const Case kCatanCases[] = {
    {{0.0, 2.0}, kHalfPi, 0x1.193ea7aad030bp-1, kInexact, "the cut right of the axis: + pi/2"},
    {{-0.0, 2.0}, -kHalfPi, 0x1.193ea7aad030bp-1, kInexact, "the cut left of the axis: - pi/2"},
    {{0.0, 1.0}, 0.0, kInf, FE_DIVBYZERO, "catan(+0 + i) = +0 + i inf, divide-by-zero"},
    {{0x1p-1074, 2.0}, kHalfPi, 0x1.193ea7aad030bp-1, kInexact, "just right of the cut"},
    {{kInf, 1.0}, kHalfPi, 0.0, kInexact, "catan(+inf + iy) = pi/2 + i0 (catanh(-y + i inf))"},
};

constexpr Function kCatanh = {tavrin_catanh, tavrin_catanh_n};
constexpr Function kCatan = {tavrin_catan, tavrin_catan_n};

// Each case alone, conjugated and as arrays in every mode on every target
// (unary_complex.h), and negated: catanh and catan are odd, bit for bit.
template <std::size_t kN>
void check_cases_and_oddness(const Function& f, const Case (&cases)[kN]) {
  unary_complex::check_cases(f, cases);
  for (const Case& c : cases) {
    if (std::isnan(c.z.real()) || std::isnan(c.z.imag())) continue;
    SCOPED_TRACE(c.why);
    std::feclearexcept(FE_ALL_EXCEPT);
    const complex u = f.one(-c.z);
    EXPECT_EQ(c.flags, std::fetestexcept(kAllFlags));
    EXPECT_SAME_BITS(-c.re, u.real());
    EXPECT_SAME_BITS(-c.im, u.imag());
  }
}

TEST(Catanh, SpecialValuesCutsAndEdgesWithTheirFlagsInEveryModeOnEveryTarget) {
  check_cases_and_oddness(kCatanh, kCatanhCases);
}

TEST(Catan, CutsAndBranchPointWithTheirFlagsInEveryModeOnEveryTarget) {
  check_cases_and_oddness(kCatan, kCatanCases);
}

// Random bit patterns (NaNs and infinities among them), the unit square,
// parts of one magnitude and far apart, both sides of the cuts beyond +-1
// with a zero or tiny imaginary part, and the branch points' neighbourhood
// (within 2^-20 to 2^-60, parts subnormal there too).
std::vector<complex> random_points() {
  SplitMix64 rng(0xA7A2);
  std::vector<complex> z;
  const auto sign = [&rng] { return rng.next() & 1 ? 1.0 : -1.0; };
  for (int i = 0; i < 30000; ++i) {
    const int e = static_cast<int>(rng.next() % 2000) - 1000;
    switch (i % 5) {
      case 0:
        z.emplace_back(from_bits(rng.next()), from_bits(rng.next()));
        break;
      case 1:
        z.emplace_back(rng.uniform(-1.0, 1.0), rng.uniform(-1.0, 1.0));
        break;
      case 2:
        z.emplace_back(std::ldexp(rng.uniform(-2.0, 2.0), e),
                       std::ldexp(rng.uniform(-2.0, 2.0), e - static_cast<int>(rng.next() % 64)));
        if (rng.next() & 1) z.back() = {z.back().imag(), z.back().real()};
        break;
      case 3:
        z.emplace_back(sign() * rng.log_uniform(0, 30),
                       rng.next() & 1 ? sign() * 0.0 : std::ldexp(sign(), -(e + 1000) % 1075));
        break;
      default: {
        const int k = 20 + static_cast<int>(rng.next() % 41);
        z.emplace_back(
            sign() * (1.0 + std::ldexp(rng.uniform(-1.0, 1.0), -k)),
            std::ldexp(rng.uniform(-1.0, 1.0), rng.next() & 1 ? -k : -(e + 1000) % 1075));
      }
    }
  }
  return z;
}

// Odd and conj-symmetric bit for bit (a NaN's sign aside); the imaginary
// part in [-pi/2, pi/2] with the sign of y, so that the sides of the cuts
// are those of the zero's sign; catan(z) = -i catanh(iz) bit for bit.
TEST(Catanh, IsOddConjSymmetricOnThePrincipalBranchAndGivesCatan) {
  for (const complex z : random_points()) {
    SCOPED_TRACE(point(z));
    const complex w = tavrin_catanh(z);
    const complex c = tavrin_catanh(std::conj(z));
    const complex n = tavrin_catanh(-z);
    const bool nan = std::isnan(z.real()) || std::isnan(z.imag());
    if (!std::isnan(w.real())) {
      EXPECT_SAME_BITS(w.real(), c.real());
      if (!nan) {
        EXPECT_SAME_BITS(-w.real(), n.real());
      }
    }
    if (!std::isnan(w.imag())) {
      EXPECT_SAME_BITS(-w.imag(), c.imag());
      if (!nan) {
        EXPECT_SAME_BITS(-w.imag(), n.imag());
      }
    }
    const complex h = tavrin_catanh(complex(-z.imag(), z.real()));
    const complex t = tavrin_catan(z);
    EXPECT_TRUE(same(t, complex(h.imag(), -h.real())) ||
                (std::isnan(h.real()) && std::isnan(t.imag())) ||
                (std::isnan(h.imag()) && std::isnan(t.real())))
        << "catan(z) = " << point(t) << ", catanh(iz) = " << point(h);
    if (nan) continue;
    EXPECT_LE(std::fabs(w.imag()), kHalfPi);
    EXPECT_EQ(std::signbit(z.imag()), std::signbit(w.imag()));
    EXPECT_EQ(std::signbit(z.real()), std::signbit(w.real()));
  }
}

// The array forms give the scalar functions' bits on every target, in
// every mode, at every length from 0 to 40, in place too (unary_complex.h).
TEST(Catanh, ArrayMatchesTheScalarFunctionInEveryModeOnEveryTarget) {
  unary_complex::check_array_matches_scalar(kCatanh, random_points());
}

TEST(Catan, ArrayMatchesTheScalarFunctionInEveryModeOnEveryTarget) {
  unary_complex::check_array_matches_scalar(kCatan, random_points());
}

TEST(Catanh, KeepsTheCallersFlags) {
  const std::vector<complex> z(20, complex(0.0, 1.0));
  std::vector<complex> w(z.size());
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  const complex one = tavrin_catanh(z[0]);
  tavrin_catanh_n(z.size(), z.data(), w.data());
  tavrin_catan_n(z.size(), z.data(), w.data());
  EXPECT_EQ(FE_DIVBYZERO | FE_INVALID | FE_INEXACT, std::fetestexcept(kAllFlags));
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(complex(0.0, kQuarterPi), one);
}

}  // namespace
