// SPDX-License-Identifier: MIT
// hypot's special values (C17 F.10.4.3) and the edges of each path of the
// own layer's (mathlib/layer_hypot.h), with the correctly rounded results
// (from exact rational arithmetic) and exactly the flags each calls for, in
// every rounding mode: for _hypot, its array form, tavrin_cabs and
// tavrin_cabs_n.
#ifndef TAVRIN_TESTS_HYPOT_CASES_H
#define TAVRIN_TESTS_HYPOT_CASES_H

#include <cfenv>
#include <cfloat>
#include <cmath>

namespace hypot_cases {

constexpr double kInf = HUGE_VAL;
constexpr double kNaN = NAN;
constexpr int kAllFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;
constexpr int kInexact = FE_INEXACT;
constexpr int kUnderflow = FE_UNDERFLOW | FE_INEXACT;
constexpr int kOverflow = FE_OVERFLOW | FE_INEXACT;

struct HypotCase {
  const char* why;
  double x, y;
  double expected;
  int flags;  // exactly these, in every mode
};

// In the order of C17 F.10.4.3, then the paths of layer_hypot.h.
const HypotCase kCases[] = {
    {"hypot(+-inf, y) = +inf for a NaN y", kInf, kNaN, kInf, 0},
    {"hypot(x, +-inf) = +inf for a NaN x", kNaN, -kInf, kInf, 0},
    {"infinity beside a number", -kInf, 1.0, kInf, 0},
    {"two infinities", -kInf, kInf, kInf, 0},
    {"NaN beside a number", kNaN, 2.0, kNaN, 0},
    {"NaN beside a zero", -0.0, kNaN, kNaN, 0},
    {"hypot(x, +-0) = |x|, exact", -3.0, -0.0, 3.0, 0},
    {"hypot(+-0, y) = |y| for the largest double", 0.0, -DBL_MAX, DBL_MAX, 0},
    {"hypot(+-0, y) = |y| for the smallest subnormal", -0.0, -0x1p-1074, 0x1p-1074, 0},
    {"two zeros give +0", -0.0, -0.0, 0.0, 0},
    {"exact: 3, 4, 5", 3.0, -4.0, 5.0, 0},
    {"exact: 20, 21, 29 swapped", 21.0, 20.0, 29.0, 0},
    {"exact in the subnormals: 3, 4, 5 ulp", 0x3p-1074, 0x4p-1074, 0x5p-1074, 0},
    {"equal parts: sqrt 2 rounded", 1.0, 1.0, 0x1.6a09e667f3bcdp+0, kInexact},
    {"2^1023 sqrt 2, squares beyond the range", 0x1p1023, -0x1p1023, 0x1.6a09e667f3bcdp+1023,
     kInexact},
    {"the largest finite x sqrt 2", 0x1.6a09e667f3bccp+1023, 0x1.6a09e667f3bccp+1023, DBL_MAX,
     kInexact},
    {"the next overflows", 0x1.6a09e667f3bcdp+1023, 0x1.6a09e667f3bcdp+1023, kInf, kOverflow},
    {"two largest doubles overflow", DBL_MAX, -DBL_MAX, kInf, kOverflow},
    {"the largest double beside 1 stays", DBL_MAX, 1.0, DBL_MAX, kInexact},
    {"far apart: 1 beside 2^-60", 1.0, 0x1p-60, 1.0, kInexact},
    {"far apart: no underflow from a subnormal part", DBL_MAX, 0x1p-1074, DBL_MAX, kInexact},
    {"far apart: a subnormal beside 2^-1000", 0x1p-1074, 0x1p-1000, 0x1p-1000, kInexact},
    {"2^-1022 sqrt 2: normal, no underflow", 0x1p-1022, 0x1p-1022, 0x1.6a09e667f3bcdp-1022,
     kInexact},
    {"subnormal parts, a normal result: no underflow", 0x1.6a09e667f3bcep-1023,
     0x1.6a09e667f3bcep-1023, 0x1.0000000000001p-1022, kInexact},
    {"tiny to 53 bits, rounds up to 2^-1022: underflow", 0x1.6a09e667f3bccp-1023,
     0x1.6a09e667f3bccp-1023, 0x1p-1022, kUnderflow},
    {"the largest subnormal results below it", 0x1.6a09e667f3bcap-1023, 0x1.6a09e667f3bcap-1023,
     0x0.ffffffffffffep-1022, kUnderflow},
    {"sqrt 2 ulp rounds to 1 ulp", 0x1p-1074, -0x1p-1074, 0x1p-1074, kUnderflow},
    {"3 sqrt 2 ulp rounds to 4", 0x3p-1074, 0x3p-1074, 0x4p-1074, kUnderflow},
    {"subnormal parts far from either end", 0x1.8p-1030, 0x1p-1040, 0x0.0180000555555p-1022,
     kUnderflow},
};

}  // namespace hypot_cases

#endif  // TAVRIN_TESTS_HYPOT_CASES_H
