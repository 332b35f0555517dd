// SPDX-License-Identifier: MIT
// The own layer's vector forms against its scalar functions, bit for bit, on
// every instruction set the library can dispatch to and this CPU runs: over
// the digest's doubles (special values, the boundaries of every path,
// random bit patterns), over each path's range, near multiples of pi/2 and
// beyond the medium reduction's reach (2^20), at every length 0..20 from a
// misaligned start, and in place. And the special values and path bounds
// with their flags in every rounding mode, as the scalar functions give them.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "mathlib.h"
#include "own_arrays.h"
#include "reduce_large.h"
#include "support/bits.h"
#include "support/digest_inputs.h"
#include "support/dispatch_targets.h"
#include "support/layer_special_cases.h"
#include "support/near_multiples_of_pi.h"
#include "support/rng.h"

namespace {

struct LayerFunction {
  const char* name;
  double (*scalar)(double);
  void (*array)(size_t, const double*, double*);
};
const LayerFunction kFunctions[] = {
    {"exp", _exp, tavrin_layer_exp_n},    {"cosh", _cosh, tavrin_layer_cosh_n},
    {"sinh", _sinh, tavrin_layer_sinh_n}, {"sin", _sin, tavrin_layer_sin_n},
    {"cos", _cos, tavrin_layer_cos_n},
};

// The edges of the vector form of the large reduction, each with both
// signs: |x| = m 2^e takes the 192 bits of 2/pi from bit e + 62 of the
// table, which starts on a word boundary (a shift of 0, whose complement 64
// is no shift) where e + 62 is a multiple of 64, so at each such exponent
// and one either side (shifts 63 and 1) the bottom, the top and random
// points of the binade [2^(e+52), 2^(e+53)); the random mantissas fall on
// both sides of a half (the fraction negated, or not) and give lower words
// with and without their top bits. Also the reduction's first double, 2^20,
// the one below it (the medium reduction's last), the largest double (the
// table's last words), and 2^20 beside lanes that take the medium path.
std::vector<double> large_reduction_edges() {
  std::vector<double> v;
  SplitMix64 rng(62);
  for (int e = 2; e + 53 <= 1024; e += 64) {
    for (const int shift_side : {-1, 0, 1}) {
      const int binade = e + shift_side + 52;
      if (binade > 1023) continue;
      v.push_back(std::ldexp(1.0, binade));
      v.push_back(std::nextafter(std::ldexp(1.0, binade + 1), 0.0));
      for (int i = 0; i < 16; ++i) v.push_back(std::ldexp(rng.uniform(1.0, 2.0), binade));
    }
  }
  for (const double x : {0x1p20, std::nextafter(0x1p20, 0.0), 0x1.0000000000001p20,
                         std::numeric_limits<double>::max(), 0x1p1023, 3.0, 0x1p20, 0.5}) {
    v.push_back(x);
  }
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
  return v;
}

// The digest's doubles, uniform draws over each path's range (the linear
// bounds, the Taylor and double-double parts of sinh, the exponential's
// overflow and subnormal edges, the medium and large reductions), and the
// doubles nearest multiples of pi and of pi/2 with their neighbours.
std::vector<double> inputs() {
  std::vector<double> v = digest_inputs::redupi_inputs();
  const std::vector<double> y = digest_inputs::cchsh_inputs();
  v.insert(v.end(), y.begin(), y.end());
  SplitMix64 rng(26);
  for (const double bound : {0x1p-26, 0.5, 1.0, 22.5, 40.0, 709.9, 746.0, 1e5, 0x1p20, 1e22}) {
    for (int i = 0; i < 4000; ++i) v.push_back(rng.uniform(-bound, bound));
  }
  for (const NearMultipleOfPi& m : kNearMultiplesOfPi) {
    for (const double x : {m.x, m.x / 2, std::nextafter(m.x, 0.0), -m.x}) v.push_back(x);
  }
  v.push_back(0x1.6c6cbc45dc8dep+1023);
  v.push_back(6381956970095103.0 * 0x1p797);
  const std::vector<double> edges = large_reduction_edges();
  v.insert(v.end(), edges.begin(), edges.end());
  return v;
}

TEST(LayerArrays, MatchTheScalarFunctionsOnEveryTarget) {
  const std::vector<double> x = inputs();
  for (const LayerFunction& f : kFunctions) {
    SCOPED_TRACE(f.name);
    std::vector<double> expected(x.size());
    for (size_t i = 0; i < x.size(); ++i) expected[i] = f.scalar(x[i]);
    for_each_target([&] {
      std::vector<double> got(x.size());
      f.array(x.size(), x.data(), got.data());
      int reported = 0;
      for (size_t i = 0; i < x.size() && reported < 5; ++i) {
        if (same_bits(expected[i], got[i])) continue;
        ++reported;
        ADD_FAILURE() << f.name << "(" << describe(x[i]) << "): " << describe(got[i])
                      << ", the scalar function gives " << describe(expected[i]);
      }
    });
  }
}

// The special values and path bounds (support/layer_special_cases.h) in
// every rounding mode on every target, the flags included: each alone, where
// the other lanes are the kernels' padding, and each function's cases as one
// array, whose flags are the union of theirs. The lanes of special values
// compute the main path on a harmless argument and select their results at
// the end: no flag may come from a lane's unkept value (x + x for exp's
// special lanes raised overflow at -2^1023).
TEST(LayerArrays, SpecialValuesAndFlagsInEveryModeOnEveryTarget) {
  using layer_special_cases::kSpecialCases;
  using layer_special_cases::kWatched;
  using layer_special_cases::Mode;
  using layer_special_cases::SpecialCase;
  const auto call = [](void (*array)(size_t, const double*, double*), const Mode& mode,
                       const std::vector<double>& x, std::vector<double>& y) {
    std::fesetround(mode.fe);
    std::feclearexcept(FE_ALL_EXCEPT);
    array(x.size(), x.data(), y.data());
    const int raised = std::fetestexcept(kWatched);
    std::fesetround(FE_TONEAREST);
    return raised;
  };
  for_each_target([&] {
    for (const Mode& mode : layer_special_cases::kModes) {
      for (const LayerFunction& f : kFunctions) {
        std::vector<double> all;
        std::vector<const SpecialCase*> cases;
        int union_of = 0;
        for (const SpecialCase& c : kSpecialCases) {
          if (std::strcmp(c.name, f.name) != 0) continue;
          std::vector<double> y(1);
          const int raised = call(f.array, mode, {c.x}, y);
          EXPECT_TRUE(layer_special_cases::right_in_mode(c, mode, y[0], raised)) << "alone";
          all.push_back(c.x);
          cases.push_back(&c);
          union_of |= c.flags;
        }
        std::vector<double> y(all.size());
        const int raised = call(f.array, mode, all, y);
        EXPECT_EQ(union_of, raised) << f.name << " over its cases, " << mode.name;
        for (size_t i = 0; i < all.size(); ++i) {
          EXPECT_TRUE(layer_special_cases::right_in_mode(*cases[i], mode, y[i], cases[i]->flags))
              << "in the array";
        }
      }
    }
  });
}

// The pair forms, sincos and the cosh and sinh from one exponential that the
// cosh family's array forms take, give in every lane the bits of each
// function alone; so does the scalar _sincos.
TEST(LayerArrays, PairsGiveTheBitsOfEachFunction) {
  struct Pair {
    const char* name;
    void (*array)(size_t, const double*, double*, double*);
    double (*first)(double);
    double (*second)(double);
  };
  const Pair pairs[] = {{"sincos", tavrin_layer_sincos_n, _sin, _cos},
                        {"cosh_sinh", tavrin_layer_cosh_sinh_n, _cosh, _sinh}};
  const std::vector<double> x = inputs();
  for (const double v : x) {
    double s, c;
    _sincos(v, &s, &c);
    ASSERT_TRUE(same_bits(_sin(v), s) && same_bits(_cos(v), c)) << describe(v);
  }
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.name);
    for_each_target([&] {
      std::vector<double> u(x.size()), w(x.size());
      p.array(x.size(), x.data(), u.data(), w.data());
      for (size_t i = 0; i < x.size(); ++i) {
        ASSERT_TRUE(same_bits(p.first(x[i]), u[i]) && same_bits(p.second(x[i]), w[i]))
            << describe(x[i]);
      }
    });
  }
}

// The vector form of the reduction beyond 2^20 gives reduce_half_pi_large's
// rh, rl and k bit for bit in every lane (the functions' results alone would
// hide a difference in the last bits of rl), over its edges, the random
// draws and the doubles nearest multiples of pi/2, the lanes beside them
// taking the medium path or none.
TEST(LayerArrays, LargeReductionGivesTheScalarBits) {
  const std::vector<double> x = inputs();
  std::vector<double> rh(x.size()), rl(x.size()), q(x.size());
  for_each_target([&] {
    tavrin_layer_reduce_large_n(x.size(), x.data(), rh.data(), rl.data(), q.data());
    int reported = 0;
    for (size_t i = 0; i < x.size() && reported < 5; ++i) {
      if (!(std::fabs(x[i]) >= 0x1p20 && std::fabs(x[i]) <= std::numeric_limits<double>::max())) {
        continue;
      }
      double h, l;
      const double k = tavrin_layer::reduce_half_pi_large(x[i], &h, &l);
      if (same_bits(h, rh[i]) && same_bits(l, rl[i]) && same_bits(k, q[i])) continue;
      ++reported;
      ADD_FAILURE() << describe(x[i]) << ": rh " << describe(rh[i]) << ", rl " << describe(rl[i])
                    << ", k " << q[i] << "; the scalar reduction gives " << describe(h) << ", "
                    << describe(l) << ", " << k;
    }
  });
}

// Each length from 0 to 20 from an odd start, in place: the partial last
// vector is worked through a copy, and nothing past the end is touched.
TEST(LayerArrays, EveryLengthInPlace) {
  constexpr double kGuard = -777.0;
  for_each_target([&] {
    for (const LayerFunction& f : kFunctions) {
      for (size_t n = 0; n <= 20; ++n) {
        std::vector<double> buf(n + 3, kGuard);
        for (size_t i = 0; i < n; ++i) buf[1 + i] = 0.37 * static_cast<double>(i) - 3.0;
        const std::vector<double> x(buf.begin() + 1, buf.begin() + 1 + static_cast<long>(n));
        f.array(n, buf.data() + 1, buf.data() + 1);
        EXPECT_SAME_BITS(kGuard, buf[0]);
        EXPECT_SAME_BITS(kGuard, buf[n + 1]);
        for (size_t i = 0; i < n; ++i) {
          ASSERT_TRUE(same_bits(f.scalar(x[i]), buf[1 + i])) << f.name << " n=" << n;
        }
      }
    }
  });
}

}  // namespace
