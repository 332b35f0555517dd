// SPDX-License-Identifier: MIT
// The digest's fixed layer keeps the contract _cchsh relies on, so that the
// digest's _cchsh line takes each of its paths: +inf where e^x overflows and
// for +inf, +0 where it underflows and for -inf, NaN for NaN, -0 kept by
// sinh; and its values are close to the true ones (a few ulp), so that the
// paths are taken at the arguments where the C library takes them.
#include "repro/digest_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "support/bits.h"
#include "support/oracle.h"
#include "support/rng.h"

namespace {

using digest_layer::fixed_cosh;
using digest_layer::fixed_exp;
using digest_layer::fixed_sinh;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ExpCase {
  double x, expected;
  const char* why;
};

const ExpCase kExpCases[] = {
    {0.0, 1.0, "e^0"},
    {-0.0, 1.0, "e^-0"},
    {709.0, 8.218407461554972e+307, "the largest argument _cchsh takes as finite"},
    {710.0, kInf, "overflows"},
    {kInf, kInf, "+inf"},
    {-746.0, 0.0, "underflows to +0"},
    {-kInf, 0.0, "-inf"},
    {kNaN, kNaN, "NaN"},
};

TEST(DigestLayer, ExponentialKeepsTheLayerContract) {
  for (const ExpCase& c : kExpCases) {
    SCOPED_TRACE(c.why);
    EXPECT_SAME_BITS(c.expected, fixed_exp(c.x));
  }
  EXPECT_SAME_BITS(1.0, fixed_cosh(-0.0));
  EXPECT_SAME_BITS(-0.0, fixed_sinh(-0.0));
  EXPECT_TRUE(std::isnan(fixed_cosh(kNaN)) && std::isnan(fixed_sinh(kNaN)));
}

TEST(DigestLayer, CloseToTheTrueValues) {
  if (LDBL_MANT_DIG <= DBL_MANT_DIG) GTEST_SKIP() << "no long double reference here";
  SplitMix64 rng(9);
  double worst_exp = 0, worst_hyp = 0;
  for (int i = 0; i < 20000; ++i) {
    const double x = rng.uniform(-708.0, 709.0);
    worst_exp = std::max(worst_exp,
                         ulp_error(fixed_exp(x), quad_from(std::exp(static_cast<long double>(x)))));
    const double t = rng.uniform(-0.5, 0.5);
    const long double tl = t;
    worst_hyp = std::max({worst_hyp, ulp_error(fixed_cosh(t), quad_from(std::cosh(tl))),
                          ulp_error(fixed_sinh(t), quad_from(std::sinh(tl)))});
  }
  std::printf("fixed layer: exp %.3f ulp, cosh and sinh %.3f ulp\n", worst_exp, worst_hyp);
  EXPECT_LE(worst_exp, 4.0);
  EXPECT_LE(worst_hyp, 4.0);
}

}  // namespace
