// SPDX-License-Identifier: MIT
// The library's own math layer through its symbols (_exp, _cosh, _sinh,
// _sin, _cos, _sincos): C's Annex F special values with the flags they
// call for, and the sine and cosine of the doubles nearest multiples of
// pi/2 against MPFR's values recorded in the table.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "mathlib.h"
#include "support/bits.h"
#include "support/near_multiples_of_half_pi.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = 0x1.fffffffffffffp+1023;
constexpr double kTiny = 0x1p-1074;
constexpr int kWatched = FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO;

struct SpecialCase {
  const char* name;
  double (*f)(double);
  double x;
  double expected;  // correctly rounded (MPFR), the sign of zero included
  int flags;        // of invalid, overflow and divide-by-zero: exactly these
};

// The finite thresholds are the doubles either side of where the result
// overflows (e^x or cosh x at least DBL_MAX + ulp/2) or e^x rounds to 0
// (at most 2^-1075), as `layer_report` finds them with MPFR.
const SpecialCase kSpecialCases[] = {
    {"exp", _exp, 0.0, 1.0, 0},
    {"exp", _exp, -0.0, 1.0, 0},
    {"exp", _exp, kInf, kInf, 0},
    {"exp", _exp, -kInf, 0.0, 0},
    {"exp", _exp, kNaN, kNaN, 0},
    {"exp", _exp, kTiny, 1.0, 0},
    {"exp", _exp, 0x1.62e42fefa39efp+9, 0x1.fffffffffff2ap+1023, 0},
    {"exp", _exp, 0x1.62e42fefa39f0p+9, kInf, FE_OVERFLOW},
    {"exp", _exp, kMax, kInf, FE_OVERFLOW},
    {"exp", _exp, -0x1.74910d52d3051p+9, kTiny, 0},
    {"exp", _exp, -0x1.74910d52d3052p+9, 0.0, 0},
    {"exp", _exp, -0x1.62p+9, 0x1.7c8ab2288c9abp-1022, 0},
    {"exp", _exp, -kMax, 0.0, 0},
    {"cosh", _cosh, 0.0, 1.0, 0},
    {"cosh", _cosh, -0.0, 1.0, 0},
    {"cosh", _cosh, kInf, kInf, 0},
    {"cosh", _cosh, -kInf, kInf, 0},
    {"cosh", _cosh, kNaN, kNaN, 0},
    {"cosh", _cosh, -0x1.633ce8fb9f87dp+9, 0x1.ffffffffffd3bp+1023, 0},
    {"cosh", _cosh, 0x1.633ce8fb9f87ep+9, kInf, FE_OVERFLOW},
    {"cosh", _cosh, -kMax, kInf, FE_OVERFLOW},
    {"sinh", _sinh, 0.0, 0.0, 0},
    {"sinh", _sinh, -0.0, -0.0, 0},
    {"sinh", _sinh, kInf, kInf, 0},
    {"sinh", _sinh, -kInf, -kInf, 0},
    {"sinh", _sinh, kNaN, kNaN, 0},
    {"sinh", _sinh, -kTiny, -kTiny, 0},
    {"sinh", _sinh, 0x1.633ce8fb9f87dp+9, 0x1.ffffffffffd3bp+1023, 0},
    {"sinh", _sinh, -0x1.633ce8fb9f87ep+9, -kInf, FE_OVERFLOW},
    {"sinh", _sinh, kMax, kInf, FE_OVERFLOW},
    {"sin", _sin, 0.0, 0.0, 0},
    {"sin", _sin, -0.0, -0.0, 0},
    {"sin", _sin, kInf, kNaN, FE_INVALID},
    {"sin", _sin, -kInf, kNaN, FE_INVALID},
    {"sin", _sin, kNaN, kNaN, 0},
    {"sin", _sin, -kTiny, -kTiny, 0},
    {"sin", _sin, -kMax, -0x1.452fc98b34e97p-8, 0},
    {"sin", _sin, 0x1p+20, 0x1.526ccb2fc8656p-2, 0},
    {"cos", _cos, 0.0, 1.0, 0},
    {"cos", _cos, -0.0, 1.0, 0},
    {"cos", _cos, kInf, kNaN, FE_INVALID},
    {"cos", _cos, -kInf, kNaN, FE_INVALID},
    {"cos", _cos, kNaN, kNaN, 0},
    {"cos", _cos, -kTiny, 1.0, 0},
    {"cos", _cos, -kMax, -0x1.fffe62ecfab75p-1, 0},
    {"cos", _cos, 0x1p+20, 0x1.e33ada92fe2aep-1, 0},
};

TEST(OwnLayer, AnnexFSpecialValuesAndFlags) {
  for (const SpecialCase& c : kSpecialCases) {
    SCOPED_TRACE(std::string(c.name) + "(" + describe(c.x) + ")");
    std::feclearexcept(FE_ALL_EXCEPT);
    const volatile double y = c.f(c.x);
    const int raised = std::fetestexcept(kWatched);
    EXPECT_SAME_BITS(c.expected, y);
    EXPECT_EQ(c.flags, raised);
  }
}

// |got - exact| in ulp of the exact value, from the correctly rounded
// value and the rest recorded by MPFR (ref - got is exact for got within a
// few ulp of ref).
double ulp_error(double got, double ref, double rest) {
  double ulp = std::ldexp(1.0, std::ilogb(ref) - 52);
  // A power of two with the exact value below it in magnitude: the binade
  // below's ulp.
  if (std::ldexp(1.0, std::ilogb(ref)) == std::fabs(ref) && rest != 0 &&
      std::signbit(rest) != std::signbit(ref))
    ulp /= 2;
  return std::fabs((ref - got) + rest) / ulp;
}

// Where x is nearest a multiple of pi/2, sin x or cos x is as small as
// 2^-61 and the reduction must hold x mod pi/2 to 2^-120 and beyond: within 1
// ulp of the exact value, for x and -x, and _sincos gives the bits of _sin
// and _cos.
TEST(OwnLayer, SinCosNearestMultiplesOfHalfPi) {
  for (const NearMultipleOfHalfPi& row : kNearMultiplesOfHalfPi) {
    for (double sign : {1.0, -1.0}) {
      const double x = sign * row.x;
      SCOPED_TRACE(describe(x));
      const double s = _sin(x), c = _cos(x);
      EXPECT_LT(ulp_error(s, sign * row.sin, sign * row.sin_rest), 1.0) << describe(s);
      EXPECT_LT(ulp_error(c, row.cos, row.cos_rest), 1.0) << describe(c);
      double ss, cc;
      _sincos(x, &ss, &cc);
      EXPECT_SAME_BITS(s, ss);
      EXPECT_SAME_BITS(c, cc);
    }
  }
}

}  // namespace
