// SPDX-License-Identifier: MIT
// tavrin_cpow and tavrin_cpow_n: the special values (z^0, NaNs, 0^w,
// infinities), exact and near-exact powers and the range's edges with
// exactly their flags, in every rounding mode and on every dispatch target,
// alone and as one array; large |w log z| against MPC's values; the array's
// bits against the scalar function's on random points at every length from
// 0 to 40, in place on either input too; conj symmetry; the caller's flags
// kept.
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
constexpr double kInf = HUGE_VAL;
const double kNaN = std::nan("");

struct Case {
  complex z, w;
  double re, im;
  int flags;
  const char* why;
  // Inexact may be raised or not: where a NaN result comes from an inexact
  // step (log(-1)'s pi), whether that step's rounding happens at run time is
  // the compiler's choice (C leaves inexact unspecified there).
  bool inexact_either = false;
};

// The flags raised, as the case records them.
int as_recorded(const Case& c, int raised) {
  return c.inexact_either ? (raised & ~FE_INEXACT) | (c.flags & FE_INEXACT) : raised;
}

// The special values in the order the man page gives them, then exact and
// near-exact powers, then the range's edges.
const Case kCases[] = {
    {{kNaN, kNaN}, {0.0, 0.0}, 1.0, 0.0, 0, "z^0 = 1 + i0, NaN z too"},
    {{kInf, -3.0}, {-0.0, -0.0}, 1.0, 0.0, 0, "z^(-0 - i0) = 1 + i0, infinite z too"},
    {{0.0, 0.0}, {0.0, 0.0}, 1.0, 0.0, 0, "0^0 = 1 + i0"},
    {{kNaN, 1.0}, {2.0, 0.0}, kNaN, kNaN, 0, "a NaN in z: NaN + i NaN"},
    {{1.0, 2.0}, {kNaN, 0.0}, kNaN, kNaN, 0, "a NaN in w: NaN + i NaN"},
    {{0.0, 0.0}, {2.0, 0.0}, 0.0, 0.0, 0, "0^2 = +0 + i0"},
    {{-0.0, -0.0}, {0.5, 3.0}, 0.0, 0.0, 0, "0^w = +0 + i0 for Re w > 0, any Im w"},
    {{0.0, 0.0}, {-2.0, 0.0}, kInf, 0.0, FE_DIVBYZERO, "0^-2 = +inf + i0, divide-by-zero"},
    {{0.0, -0.0}, {-1.0, 1.0}, kInf, kNaN, FE_DIVBYZERO, "0^w, Re w < 0, Im w != 0"},
    {{0.0, 0.0}, {0.0, 1.0}, kNaN, kNaN, FE_INVALID, "0^(i): NaN + i NaN, invalid"},
    {{kInf, 0.0}, {2.0, 0.0}, kInf, 0.0, 0, "(+inf)^2 = +inf + i0"},
    {{2.0, 0.0}, {kInf, 0.0}, kInf, 0.0, 0, "2^+inf = +inf + i0"},
    {{0.5, 0.0}, {kInf, 0.0}, 0.0, 0.0, 0, "0.5^+inf = +0 + i0"},
    {{1.0, 0.0}, {kInf, 0.0}, 1.0, 0.0, 0, "1^+inf = 1 + i0"},
    {{-1.0, 0.0}, {kInf, 0.0}, kNaN, kNaN, FE_INVALID, "(-1)^+inf: an infinite angle", true},
    {{kInf, 1.0}, {-1.0, 0.0}, 0.0, -0.0, 0, "(+inf + i)^-1 = +0 - i0"},
    {{2.0, 0.0}, {3.0, 0.0}, 8.0, 0.0, kInexact, "2^3 = 8 exactly (inexact: through log)"},
    {{0.0, 1.0}, {2.0, 0.0}, -1.0, 0.0, kInexact, "i^2 = -1 + i0 exactly"},
    {{-1.0, 0.0}, {0.5, 0.0}, 0.0, 1.0, kInexact, "(-1)^0.5 = +0 + i exactly"},
    {{-1.0, -0.0}, {0.5, 0.0}, 0.0, -1.0, kInexact, "below the cut: (-1 - i0)^0.5 = -i"},
    {{3.0, 4.0},
     {2.0, 0.0},
     -0x1.c000000000001p+2,
     0x1.8000000000001p+4,
     kInexact,
     "(3 + 4i)^2 = -7 + 24i to 1 ulp per part"},
    {{4.0, 0.0}, {0.5, 0.0}, 2.0, 0.0, kInexact, "4^0.5 = 2"},
    {{1.0, 0x1p-30},
     {1e9, 0.0},
     0x1.318c43b2c9746p-1,
     0x1.9ad579185cd87p-1,
     kInexact,
     "z within 2^-61 of 1, w = 10^9: the exponent keeps its digits"},
    {{2.0, 0.0}, {1024.0, 0.0}, kInf, 0.0, FE_OVERFLOW | FE_INEXACT, "2^1024 overflows"},
    {{2.0, 0.0},
     {0x1.fff3333333333p+9, 0.0},
     0x1.ddb680117aa8ep+1023,
     0.0,
     kInexact,
     "2^1023.9: e^a near the top, no overflow"},
    {{2.0, 0.0}, {-1000.3, 0.0}, 0x1.9fdf8bcce5424p-1001, 0.0, kInexact, "2^-1000.3"},
    {{2.0, 0.0}, {-1075.5, 0.0}, 0.0, 0.0, FE_UNDERFLOW | FE_INEXACT, "2^-1075.5 rounds to 0"},
    {{0x0.012688b70e62bp-1022, 0.0},
     {0.5, 0.0},
     0x1.1297872d9cbaep-515,
     0.0,
     kInexact,
     "a subnormal z: no underflow"},
    {{1.0, 0x1p-1074},
     {1.0, 0.0},
     1.0,
     0x1p-1074,
     kInexact,
     "a subnormal part, exact: no underflow"},
    {{1.0, 0x1p-1074},
     {0.75, 0.0},
     1.0,
     0x1p-1074,
     FE_UNDERFLOW | FE_INEXACT,
     "a subnormal part that rounds"},
    {{2.0, 0.0}, {0x1p-1060, 0.0}, 1.0, 0.0, kInexact, "a tiny w: 1, no underflow"},
};

complex scalar_in_mode(const Mode& mode, complex z, complex w, int& raised) {
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  const complex r = tavrin_cpow(z, w);
  raised = std::fetestexcept(kAllFlags);
  std::fesetround(FE_TONEAREST);
  return r;
}

std::vector<complex> array_in_mode(const Mode& mode, const std::vector<complex>& z,
                                   const std::vector<complex>& w, int& raised) {
  std::vector<complex> out(z.size());
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  tavrin_cpow_n(z.size(), z.data(), w.data(), out.data());
  raised = std::fetestexcept(kAllFlags);
  std::fesetround(FE_TONEAREST);
  return out;
}

std::string point(complex z) { return describe(z.real()) + " + i " + describe(z.imag()); }

// Each case alone, as an array of 24 (whole vectors and a scalar tail), and
// every case at once (the union of the flags), in every mode on every
// target.
TEST(Cpow, SpecialValuesExactPowersAndEdgesWithTheirFlagsInEveryModeOnEveryTarget) {
  for_each_target([] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      std::vector<complex> all_z, all_w;
      int all_flags = 0;
      for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        int raised;
        const complex r = scalar_in_mode(mode, c.z, c.w, raised);
        EXPECT_SAME_BITS(c.re, r.real());
        EXPECT_SAME_BITS(c.im, r.imag());
        EXPECT_EQ(c.flags, as_recorded(c, raised));
        const std::vector<complex> zs(24, c.z), ws(24, c.w);
        for (const complex u : array_in_mode(mode, zs, ws, raised)) {
          EXPECT_SAME_BITS(c.re, u.real());
          EXPECT_SAME_BITS(c.im, u.imag());
        }
        EXPECT_EQ(c.flags, as_recorded(c, raised));
        all_z.push_back(c.z);
        all_w.push_back(c.w);
        all_flags |= c.flags;
      }
      int raised;
      const std::vector<complex> r = array_in_mode(mode, all_z, all_w, raised);
      EXPECT_EQ(all_flags, raised);
      for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(kCases[i].why);
        EXPECT_SAME_BITS(kCases[i].re, r[i].real());
        EXPECT_SAME_BITS(kCases[i].im, r[i].imag());
      }
    }
  });
}

// e^a past the largest double with e^a cos b finite: (2i)^1025 = 2^1025 i,
// whose real part is 2^1025 times the cosine of the rounded angle; it stays
// finite while the imaginary part overflows.
TEST(Cpow, NoIntermediateOverflowWhereAPartIsFinite) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const complex r = tavrin_cpow(complex(0.0, 2.0), complex(1025.0, 0.0));
  EXPECT_EQ(FE_OVERFLOW | FE_INEXACT, std::fetestexcept(kAllFlags));
  EXPECT_TRUE(std::isfinite(r.real()));
  EXPECT_LT(std::fabs(r.real()), 0x1p1000);
  EXPECT_SAME_BITS(kInf, r.imag());
}

// Large |w log z| (|Re t| up to 700, |Im t| up to 2^20) and z near 1 with
// large w, against MPC at 256 bits (cpow_report --table): within 4 ulp per
// part.
struct Reference {
  complex z, w;
  double re, im;
};
const Reference kReferences[] = {
#include "support/cpow_mpc_table.inc"
};

double ulps(double got, double want) {
  if (got == want) return 0.0;
  const double u = std::ldexp(1.0, std::max(std::ilogb(want), -1022) - 52);
  return std::fabs(got - want) / u;
}

TEST(Cpow, LargeExponentsWithinFourUlpOfMpc) {
  for (const Reference& r : kReferences) {
    SCOPED_TRACE(point(r.z) + " ^ " + point(r.w));
    const complex got = tavrin_cpow(r.z, r.w);
    EXPECT_LE(ulps(got.real(), r.re), 4.0) << point(got);
    EXPECT_LE(ulps(got.imag(), r.im), 4.0) << point(got);
  }
}

// Random points: parts of every size (random bit patterns among them, NaNs
// and infinities too), the unit square with |w| <= 4, z near 1 with large
// w, integer exponents, zeros.
void random_points(std::vector<complex>& z, std::vector<complex>& w) {
  SplitMix64 rng(0xC90A);
  for (int i = 0; i < 20000; ++i) {
    switch (i % 5) {
      case 0:
        z.emplace_back(from_bits(rng.next()), from_bits(rng.next()));
        w.emplace_back(from_bits(rng.next()) * 0x1p-1000, from_bits(rng.next()) * 0x1p-1000);
        break;
      case 1:
        z.emplace_back(rng.uniform(-1.0, 1.0), rng.uniform(-1.0, 1.0));
        w.emplace_back(rng.uniform(-4.0, 4.0), rng.uniform(-4.0, 4.0));
        break;
      case 2:
        z.emplace_back(1.0 + rng.uniform(-0x1p-20, 0x1p-20), rng.uniform(-0x1p-20, 0x1p-20));
        w.emplace_back(rng.uniform(-1e7, 1e7), rng.uniform(-1e7, 1e7));
        break;
      case 3:
        z.emplace_back(rng.uniform(-3.0, 3.0), rng.uniform(-3.0, 3.0));
        w.emplace_back(std::round(rng.uniform(-60.0, 60.0)), 0.0);
        break;
      default:
        z.emplace_back((rng.next() & 1) ? 0.0 : rng.log_uniform(-1074, 1023),
                       (rng.next() & 3) ? 0.0 : rng.log_uniform(-1074, 1023));
        w.emplace_back(rng.log_uniform(-20, 10), (rng.next() & 1) ? 0.0 : rng.log_uniform(-20, 10));
        break;
    }
  }
}

bool same(complex a, complex b) {
  return same_bits(a.real(), b.real()) && same_bits(a.imag(), b.imag());
}

// cpow(conj z, conj w) = conj cpow(z, w) bit for bit where the imaginary
// part is not zero (on the negative real axis too: the zero's sign chooses
// the side).
TEST(Cpow, ConjSymmetricBitForBit) {
  std::vector<complex> z, w;
  random_points(z, w);
  for (size_t i = 0; i < z.size(); ++i) {
    if (!std::isfinite(z[i].real()) || !std::isfinite(z[i].imag())) continue;
    SCOPED_TRACE(point(z[i]) + " ^ " + point(w[i]));
    const complex r = tavrin_cpow(z[i], w[i]);
    const complex s = tavrin_cpow(std::conj(z[i]), std::conj(w[i]));
    // A zero imaginary part's sign comes from a sum of zeros (or is the
    // special value's +0): not symmetric.
    if (r.imag() == 0.0) continue;
    EXPECT_SAME_BITS(r.real(), s.real());
    EXPECT_SAME_BITS(-r.imag(), s.imag());
  }
}

// The array form gives the scalar function's bits on every target, in every
// mode (the scalar in round to nearest), at every length from 0 to 40 from a
// misaligned start, in place on z and on w, and over the whole set.
TEST(Cpow, ArrayMatchesTheScalarFunctionInEveryModeOnEveryTarget) {
  std::vector<complex> z, w;
  random_points(z, w);
  std::vector<complex> expected(z.size());
  for (size_t i = 0; i < z.size(); ++i) expected[i] = tavrin_cpow(z[i], w[i]);
  for_each_target([&] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      int raised;
      const std::vector<complex> got = array_in_mode(mode, z, w, raised);
      int reported = 0;
      for (size_t i = 0; i < z.size() && reported < 5; ++i) {
        if (same(expected[i], got[i])) continue;
        ++reported;
        ADD_FAILURE() << "cpow(" << point(z[i]) << ", " << point(w[i]) << "): " << point(got[i])
                      << ", the scalar function gives " << point(expected[i]);
      }
    }
    const complex marker(-1.0, -1.0);
    for (size_t n = 0; n <= 40; ++n) {
      std::vector<complex> out(n + 1, marker);
      tavrin_cpow_n(n, z.data() + 1, w.data() + 1, out.data());
      for (size_t i = 0; i < n; ++i) EXPECT_TRUE(same(expected[i + 1], out[i])) << "n = " << n;
      EXPECT_TRUE(same(marker, out[n])) << "wrote past n = " << n;
      std::vector<complex> on_z(z.begin() + 1, z.begin() + 1 + static_cast<long>(n));
      tavrin_cpow_n(n, on_z.data(), w.data() + 1, on_z.data());
      std::vector<complex> on_w(w.begin() + 1, w.begin() + 1 + static_cast<long>(n));
      tavrin_cpow_n(n, z.data() + 1, on_w.data(), on_w.data());
      for (size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(same(expected[i + 1], on_z[i])) << "in place on z, n = " << n;
        EXPECT_TRUE(same(expected[i + 1], on_w[i])) << "in place on w, n = " << n;
      }
    }
  });
}

// The array raises the flags of its elements and keeps the caller's.
TEST(Cpow, ArrayRaisesItsElementsFlagsAndKeepsTheCallers) {
  const std::vector<complex> z(20, complex(2.0, 0.0)), w(20, complex(3.0, 0.0));
  std::vector<complex> out(z.size());
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO);
  tavrin_cpow_n(z.size(), z.data(), w.data(), out.data());
  EXPECT_EQ(FE_DIVBYZERO | FE_INEXACT, std::fetestexcept(kAllFlags));
  for (const complex v : out) EXPECT_EQ(complex(8.0, 0.0), v);
}

}  // namespace
