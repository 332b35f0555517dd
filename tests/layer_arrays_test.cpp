// SPDX-License-Identifier: MIT
// The own layer's vector forms against its scalar functions, bit for bit, on
// every instruction set the library can dispatch to and this CPU runs: over
// the digest's doubles (special values, the boundaries of every path,
// random bit patterns), over each path's range, near multiples of pi/2 and
// beyond the medium reduction's reach (2^20), at every length 0..20 from a
// misaligned start, and in place.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "mathlib.h"
#include "own_arrays.h"
#include "support/bits.h"
#include "support/digest_inputs.h"
#include "support/dispatch_targets.h"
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

TEST(LayerArrays, SincosGivesTheBitsOfSinAndCos) {
  const std::vector<double> x = inputs();
  for_each_target([&] {
    std::vector<double> s(x.size()), c(x.size());
    tavrin_layer_sincos_n(x.size(), x.data(), s.data(), c.data());
    for (size_t i = 0; i < x.size(); ++i) {
      double ss, cc;
      _sincos(x[i], &ss, &cc);
      ASSERT_TRUE(same_bits(_sin(x[i]), ss) && same_bits(_cos(x[i]), cc)) << describe(x[i]);
      ASSERT_TRUE(same_bits(ss, s[i]) && same_bits(cc, c[i])) << describe(x[i]);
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
