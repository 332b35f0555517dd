// SPDX-License-Identifier: MIT
// The own layer's _hypot and its array form tavrin_layer_hypot_n: C's Annex
// F special values and the edges of each path with the exact flags they call
// for (support/hypot_cases.h), in every rounding mode and on every dispatch target, alone and as
// one array; the array's bits against the scalar function's on random points of every magnitude;
// and the symmetries hypot(x, y) = hypot(y, x) = hypot(-x, y) bit for bit.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <vector>

#include "mathlib.h"
#include "own_arrays.h"
#include "support/bits.h"
#include "support/dispatch_targets.h"
#include "support/hypot_cases.h"
#include "support/layer_special_cases.h"
#include "support/rng.h"

namespace {

using layer_special_cases::kModes;
using layer_special_cases::Mode;

using hypot_cases::HypotCase;
using hypot_cases::kAllFlags;
using hypot_cases::kCases;

// _hypot in the mode, with the flags it raised.
double scalar_in_mode(const Mode& mode, double x, double y, int& raised) {
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  const volatile double vx = x, vy = y;
  const volatile double r = _hypot(vx, vy);
  raised = std::fetestexcept(kAllFlags);
  std::fesetround(FE_TONEAREST);
  return r;
}

std::vector<double> array_in_mode(const Mode& mode, const std::vector<double>& x,
                                  const std::vector<double>& y, int& raised) {
  std::vector<double> r(x.size());
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  tavrin_layer_hypot_n(x.size(), x.data(), y.data(), r.data());
  raised = std::fetestexcept(kAllFlags);
  std::fesetround(FE_TONEAREST);
  return r;
}

TEST(LayerHypot, SpecialValuesAndEdgesWithTheirFlagsInEveryModeOnEveryTarget) {
  for_each_target([] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      std::vector<double> xs, ys;
      int all_flags = 0;
      for (const HypotCase& c : kCases) {
        SCOPED_TRACE(c.why);
        int raised;
        EXPECT_SAME_BITS(c.expected, scalar_in_mode(mode, c.x, c.y, raised));
        EXPECT_EQ(c.flags, raised);
        // Alone, beside the padding of the last vector.
        const std::vector<double> one = array_in_mode(mode, {c.x}, {c.y}, raised);
        EXPECT_SAME_BITS(c.expected, one[0]);
        EXPECT_EQ(c.flags, raised);
        xs.push_back(c.x);
        ys.push_back(c.y);
        all_flags |= c.flags;
      }
      // As one array: the union of the flags, each lane its own value.
      int raised;
      const std::vector<double> r = array_in_mode(mode, xs, ys, raised);
      EXPECT_EQ(all_flags, raised);
      for (size_t i = 0; i < r.size(); ++i)
        EXPECT_SAME_BITS(kCases[i].expected, r[i]) << kCases[i].why;
    }
  });
}

// Flags raised before the call stay raised.
TEST(LayerHypot, KeepsTheCallersFlags) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  const volatile double r = _hypot(3.0, 4.0);
  double a[3];
  const double x[3] = {3.0, 5.0, 8.0}, y[3] = {4.0, 12.0, 15.0};
  tavrin_layer_hypot_n(3, x, y, a);
  EXPECT_EQ(FE_DIVBYZERO | FE_INVALID, std::fetestexcept(kAllFlags));
  EXPECT_EQ(5.0, r);
  EXPECT_EQ(17.0, a[2]);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// Random points: both parts of one magnitude, far apart, equal, subnormal,
// random bit patterns (NaNs and infinities among them).
std::vector<double> random_parts(std::vector<double>& ys) {
  SplitMix64 rng(0x6879);
  std::vector<double> xs;
  for (int i = 0; i < 60000; ++i) {
    const int kind = i % 6;
    double x, y;
    if (kind == 0) {
      x = rng.uniform(-1.0, 1.0);
      y = rng.uniform(-1.0, 1.0);
    } else if (kind == 1) {
      x = std::ldexp(rng.uniform(1.0, 2.0), static_cast<int>(rng.next() % 2098) - 1075);
      y = std::ldexp(rng.uniform(1.0, 2.0), static_cast<int>(rng.next() % 2098) - 1075);
    } else if (kind == 2) {
      const int e = static_cast<int>(rng.next() % 1800) - 900;
      x = std::ldexp(rng.uniform(1.0, 2.0), e);
      y = std::ldexp(rng.uniform(-2.0, 2.0), e - static_cast<int>(rng.next() % 70));
    } else if (kind == 3) {
      x = std::ldexp(rng.uniform(1.0, 2.0), static_cast<int>(rng.next() % 2098) - 1075);
      y = -x;
    } else if (kind == 4) {
      x = from_bits(rng.next() & 0x800FFFFFFFFFFFFFu);
      y = from_bits(rng.next() & 0x801FFFFFFFFFFFFFu);
    } else {
      x = from_bits(rng.next());
      y = from_bits(rng.next());
    }
    xs.push_back(x);
    ys.push_back(y);
  }
  return xs;
}

// The array form gives the scalar function's bits on every target (the
// scalar function on the CPU's best), in every mode; and the symmetries hold
// bit for bit.
TEST(LayerHypot, ArrayMatchesTheScalarFunctionInEveryModeOnEveryTarget) {
  std::vector<double> ys;
  const std::vector<double> xs = random_parts(ys);
  std::vector<double> expected(xs.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    expected[i] = _hypot(xs[i], ys[i]);
    const double forms[] = {_hypot(ys[i], xs[i]), _hypot(-xs[i], ys[i]), _hypot(xs[i], -ys[i])};
    for (const double f : forms) {
      if (!same_bits(expected[i], f)) {
        ADD_FAILURE() << "hypot(" << describe(xs[i]) << ", " << describe(ys[i])
                      << ") not symmetric: " << describe(f);
        break;
      }
    }
  }
  for_each_target([&] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      int raised;
      const std::vector<double> got = array_in_mode(mode, xs, ys, raised);
      int reported = 0;
      for (size_t i = 0; i < xs.size() && reported < 5; ++i) {
        int scalar_raised;
        const double s = scalar_in_mode(mode, xs[i], ys[i], scalar_raised);
        if (same_bits(expected[i], got[i]) && same_bits(expected[i], s)) continue;
        ++reported;
        ADD_FAILURE() << "hypot(" << describe(xs[i]) << ", " << describe(ys[i]) << "): array "
                      << describe(got[i]) << ", scalar " << describe(s)
                      << ", the best target's scalar in round to nearest " << describe(expected[i]);
      }
    }
  });
}

// Every length 0..20 from a misaligned start, in place: the tails through
// the padded copy.
TEST(LayerHypot, EveryLengthInPlace) {
  std::vector<double> ys;
  std::vector<double> xs = random_parts(ys);
  for_each_target([&] {
    for (size_t n = 0; n <= 20; ++n) {
      std::vector<double> x(xs.begin() + 1, xs.begin() + 1 + static_cast<long>(n));
      const std::vector<double> y(ys.begin() + 1, ys.begin() + 1 + static_cast<long>(n));
      std::vector<double> expected(n);
      for (size_t i = 0; i < n; ++i) expected[i] = _hypot(x[i], y[i]);
      tavrin_layer_hypot_n(n, x.data(), y.data(), x.data());
      for (size_t i = 0; i < n; ++i) EXPECT_SAME_BITS(expected[i], x[i]) << "n = " << n;
    }
  });
}

}  // namespace
