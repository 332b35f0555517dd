// SPDX-License-Identifier: MIT
// tavrin_cis and tavrin_cis_n: e^(ix) = cos x + i sin x of a real x.
// - the bits of the layer's _sincos(x), cosine first, over a table of
//   arguments where the reduction and the kernels change, the doubles nearest
//   multiples of pi/2, and random arguments over every binade;
// - the special values (+-0, +-inf, NaN) and the flags they call for;
// - symmetry: cis(-x) = conj cis(x) bit for bit;
// - the array form on every instruction set this CPU runs: the scalar bits at
//   every length 0..40 from misaligned starts, guards around the output, each
//   special value in every lane position, n = 0 with null pointers, its
//   flags those of the scalar function over the elements, the caller's flags
//   kept. (w cannot be x: it holds twice the bytes.)
// - the rounding modes: round to nearest's bits in each, the mode restored.
// Over the library's layer and, as "sleef.", over SLEEF's.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "mathlib.h"
#include "support/bits.h"
#include "support/complex_functions.h"
#include "support/dispatch_targets.h"
#include "support/fp_flags.h"
#include "support/near_multiples_of_half_pi.h"
#include "support/rng.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;
using complex_functions::describe;
using complex_functions::same_bits;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using fp_flags::flag_names;
using fp_flags::flags_of;
using fp_flags::kWatched;

// The layer's sincos as cis takes it: the cosine the real part.
complex layer_cis(double x) {
  double s, c;
  _sincos(x, &s, &c);
  return {c, s};
}

// Arguments where the layer changes path or loses most: zeros, the smallest
// and largest doubles, the linear range's edges, pi/4 and the octants'
// edges, the medium reduction's end at 2^20, large multiples of pi/2; then
// the doubles nearest multiples of pi/2 in every binade, and random
// arguments: uniform over [-2pi, 2pi] and over [-2^20, 2^20], and
// log-uniform over every binade of the doubles.
std::vector<double> arguments() {
  std::vector<double> x = {0.0,
                           -0.0,
                           0x1p-1074,
                           0x1p-1022,
                           1e-300,
                           0x1p-54,
                           0x1p-27,
                           0x1.0000000000001p-27,
                           0x1.fffffffffffffp-28,
                           0.5,
                           0x1.921fb54442d18p-1,  // pi/4
                           0x1.921fb54442d18p+0,  // pi/2
                           0x1.921fb54442d18p+1,  // pi
                           3.0,
                           100.0,
                           0x1p20,
                           0x1.fffffffffffffp19,
                           0x1.0000000000001p20,
                           1e22,
                           0x1.6ac5b262ca1ffp+849,
                           0x1.fffffffffffffp+1023};
  for (const NearMultipleOfHalfPi& m : kNearMultiplesOfHalfPi) x.push_back(m.x);
  SplitMix64 rng(0xC15u);
  for (int i = 0; i < 20000; ++i) {
    x.push_back(rng.uniform(-6.283185307179586, 6.283185307179586));
    x.push_back(rng.uniform(-0x1p20, 0x1p20));
    x.push_back(rng.log_uniform(-1074, 1024));
  }
  const size_t n = x.size();
  for (size_t i = 0; i < n; ++i) x.push_back(-x[i]);
  return x;
}

// The special values, each with the result and the flags of invalid,
// overflow and divide-by-zero it calls for.
struct Special {
  const char* why;
  double x;
  complex expected;
  int flags;
};
const Special kSpecials[] = {
    {"cis(+0) = 1 + i0", 0.0, {1.0, 0.0}, 0},
    {"cis(-0) = 1 - i0", -0.0, {1.0, -0.0}, 0},
    {"cis(+inf): no angle, invalid", kInf, {kNaN, kNaN}, FE_INVALID},
    {"cis(-inf): no angle, invalid", -kInf, {kNaN, kNaN}, FE_INVALID},
    {"cis(NaN): a quiet NaN raises nothing", kNaN, {kNaN, kNaN}, 0},
    {"cis(-NaN)", -kNaN, {kNaN, kNaN}, 0},
    {"the smallest subnormal: sin x = x, cos x = 1", 0x1p-1074, {1.0, 0x1p-1074}, 0},
};

// The finite arguments raise none of invalid, overflow and divide-by-zero.
// On every target: the scalar function, like _sincos, runs the code of the
// target chosen.
TEST(Cis, HasTheLayersSincosBits) {
  const std::vector<double> xs = arguments();
  for_each_target([&] {
    int failures = 0;
    for (const double x : xs) {
      complex got;
      const int flags = flags_of([&] { got = tavrin_cis(x); });
      const complex expected = layer_cis(x);
      if (same_bits(expected, got) && (flags & ~FE_UNDERFLOW) == 0) continue;
      if (++failures > 5) continue;
      ADD_FAILURE() << "cis(" << ::describe(x) << ") = " << describe(got) << flag_names(flags)
                    << ", _sincos gives " << describe(expected);
    }
  });
}

TEST(Cis, SpecialValuesAndTheirFlags) {
  for (const Special& c : kSpecials) {
    SCOPED_TRACE(c.why);
    complex got;
    const int flags = flags_of([&] { got = tavrin_cis(c.x); });
    EXPECT_EQ(flag_names(c.flags), flag_names(flags & ~FE_UNDERFLOW));
    EXPECT_TRUE(same_bits(c.expected, got)) << describe(got);
  }
}

// cis(-x) = conj cis(x): the sine odd, the cosine even, bit for bit.
TEST(Cis, ConjugateAtMinusX) {
  int failures = 0;
  for (const double x : arguments()) {
    const complex a = tavrin_cis(x);
    const complex b = tavrin_cis(-x);
    if (same_bits(std::conj(a), b) || ++failures > 5) continue;
    ADD_FAILURE() << "cis(" << ::describe(x) << ") = " << describe(a) << ", at -x " << describe(b);
  }
}

// ---- the array form ---------------------------------------------------------

// Written around the outputs: still there afterwards, or a store strayed.
constexpr double kGuard = -777.0;

void expect_scalar_bits(const double* x, size_t n, const complex* w, const char* what) {
  int failures = 0;
  for (size_t i = 0; i < n && failures < 5; ++i) {
    const complex expected = tavrin_cis(x[i]);
    if (same_bits(expected, w[i])) continue;
    ++failures;
    ADD_FAILURE() << what << " element " << i << " of " << n << ", x = " << ::describe(x[i]) << ": "
                  << describe(w[i]) << ", expected " << describe(expected);
  }
}

TEST(CisArrays, MatchTheScalarFunction) {
  const std::vector<double> x = arguments();
  for_each_target([&] {
    std::vector<complex> w(x.size(), complex(kGuard, kGuard));
    tavrin_cis_n(x.size(), x.data(), w.data());
    expect_scalar_bits(x.data(), x.size(), w.data(), "whole array");
  });
}

TEST(CisArrays, EveryLengthFromEveryStart) {
  constexpr size_t kMaxLength = 40;
  constexpr size_t kMaxStart = 7;  // doubles past a 64-byte boundary
  const std::vector<double> pool = arguments();
  for_each_target([&] {
    for (size_t start = 0; start <= kMaxStart; ++start) {
      for (size_t n = 0; n <= kMaxLength; ++n) {
        SCOPED_TRACE("start " + std::to_string(start) + ", n " + std::to_string(n));
        alignas(64) double in[kMaxLength + kMaxStart];
        alignas(64) double out[2 * kMaxLength + kMaxStart + 8];
        for (double& v : out) v = kGuard;
        double* x = in + start;
        for (size_t i = 0; i < n; ++i) x[i] = pool[7 * n + i];
        // Odd starts misalign the complex array itself.
        complex* w = reinterpret_cast<complex*>(out + start);
        tavrin_cis_n(n, x, w);
        expect_scalar_bits(x, n, w, "apart");
        for (size_t i = 0; i < sizeof out / sizeof out[0]; ++i) {
          if (i < start || i >= start + 2 * n) {
            EXPECT_SAME_BITS(kGuard, out[i]) << "slot " << i;
          }
        }
      }
    }
  });
}

// Each special value in every lane position of three vectors of the widest
// target, among ordinary arguments, with the flags of the scalar function
// over the elements: invalid, overflow and divide-by-zero exactly, underflow
// only where it raises it.
TEST(CisArrays, SpecialValuesInEveryPositionAndTheirFlags) {
  for_each_target([] {
    for (const Special& c : kSpecials) {
      SCOPED_TRACE(c.why);
      for (size_t position = 0; position < 24; ++position) {
        std::vector<double> x(24, 0.75);
        x[position] = c.x;
        int expected = 0;
        for (const double v : x) expected |= flags_of([&] { (void)tavrin_cis(v); });
        std::vector<complex> w(x.size());
        const int got = flags_of([&] { tavrin_cis_n(x.size(), x.data(), w.data()); });
        expect_scalar_bits(x.data(), x.size(), w.data(), "special");
        EXPECT_EQ(flag_names(expected & ~FE_UNDERFLOW), flag_names(got & ~FE_UNDERFLOW))
            << "position " << position;
        EXPECT_EQ(0, got & ~expected) << "position " << position << ":" << flag_names(got);
      }
    }
  });
}

TEST(CisArrays, KeepTheCallersFlagsAndTouchNothingWhenEmpty) {
  const std::vector<double> x(100, 0.5);
  std::vector<complex> w(x.size());
  for_each_target([&] {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_INVALID | FE_DIVBYZERO);
    tavrin_cis_n(x.size(), x.data(), w.data());
    EXPECT_EQ(flag_names(FE_INVALID | FE_DIVBYZERO), flag_names(std::fetestexcept(kWatched)));
    std::feclearexcept(FE_ALL_EXCEPT);
    tavrin_cis_n(0, nullptr, nullptr);
    complex guard(kGuard, kGuard);
    tavrin_cis_n(0, x.data(), &guard);
    EXPECT_TRUE(same_bits(complex(kGuard, kGuard), guard));
  });
}

// ---- rounding modes -----------------------------------------------------------

TEST(Cis, EveryRoundingModeGivesRoundToNearestsBits) {
  const std::vector<double> x = arguments();
  std::vector<complex> nearest(x.size());
  for (size_t i = 0; i < x.size(); ++i) nearest[i] = tavrin_cis(x[i]);
  const struct {
    const char* name;
    int fe;
  } modes[] = {{"upward", FE_UPWARD}, {"downward", FE_DOWNWARD}, {"toward zero", FE_TOWARDZERO}};
  const auto expect_nearest = [&](const std::vector<complex>& w, const char* form) {
    int failures = 0;
    for (size_t i = 0; i < x.size() && failures < 5; ++i) {
      if (same_bits(nearest[i], w[i])) continue;
      ++failures;
      ADD_FAILURE() << form << " at " << ::describe(x[i]) << ": " << describe(w[i])
                    << ", to nearest " << describe(nearest[i]);
    }
  };
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.name);
    std::vector<complex> scalar(x.size());
    std::fesetround(mode.fe);
    for (size_t i = 0; i < x.size(); ++i) scalar[i] = tavrin_cis(x[i]);
    EXPECT_EQ(mode.fe, std::fegetround());
    std::fesetround(FE_TONEAREST);
    expect_nearest(scalar, "cis");
    for_each_target([&] {
      std::vector<complex> w(x.size());
      std::fesetround(mode.fe);
      tavrin_cis_n(x.size(), x.data(), w.data());
      EXPECT_EQ(mode.fe, std::fegetround());
      std::fesetround(FE_TONEAREST);
      expect_nearest(w, "cis_n");
    });
  }
}

}  // namespace
