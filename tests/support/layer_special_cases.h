// SPDX-License-Identifier: MIT
// The own layer's special values and path bounds, with the flags each calls
// for, in every rounding mode: C's Annex F special values, the doubles either
// side of each path's bound (the linear ranges at 2^-54 and 2^-27, the Taylor
// series of sinh and cosh at 1/2, the one-sided exponentials at 22, the
// exponential's ordinary range at 708, the medium reduction's end at 2^20)
// and either side of the exponential's overflow and underflow. For the
// scalar functions (layer_test) and their array forms on every target
// (layer_arrays_test).
#ifndef TAVRIN_TESTS_LAYER_SPECIAL_CASES_H
#define TAVRIN_TESTS_LAYER_SPECIAL_CASES_H

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "mathlib.h"
#include "support/bits.h"

namespace layer_special_cases {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = 0x1.fffffffffffffp+1023;
constexpr double kTiny = 0x1p-1074;
constexpr int kWatched = FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO;

struct SpecialCase {
  const char* name;
  double (*f)(double);
  double x;
  double expected;  // correctly rounded to nearest (MPFR), the sign of zero included
  int flags;        // of invalid, overflow and divide-by-zero: exactly these, in every mode
};

// The finite thresholds are the doubles either side of where the result
// overflows (e^x or cosh x at least DBL_MAX + ulp/2) or e^x rounds to 0
// (at most 2^-1075), as `layer_report` finds them with MPFR. The values at
// the path bounds are MPFR's, correctly rounded; at 2^-27 the linear ranges
// end, and the first double of the next path still gives x and 1.
const SpecialCase kSpecialCases[] = {
    {"exp", _exp, 0.0, 1.0, 0},
    {"exp", _exp, -0.0, 1.0, 0},
    {"exp", _exp, kInf, kInf, 0},
    {"exp", _exp, -kInf, 0.0, 0},
    {"exp", _exp, kNaN, kNaN, 0},
    {"exp", _exp, kTiny, 1.0, 0},
    // The linear range |x| < 2^-54 (1 + x) and the first doubles beyond it.
    {"exp", _exp, 0x1.fffffffffffffp-55, 1.0, 0},
    {"exp", _exp, -0x1.fffffffffffffp-55, 1.0, 0},
    {"exp", _exp, 0x1p-54, 1.0, 0},
    {"exp", _exp, -0x1p-54, 1.0, 0},
    {"exp", _exp, 0x1p-27, 0x1.0000002p+0, 0},
    {"exp", _exp, -0x1p-27, 0x1.ffffffcp-1, 0},
    // The ordinary range |x| <= 708, where e^x is 2^k times one power of two.
    {"exp", _exp, 0x1.62p+9, 0x1.586f6bf260cf1p+1021, 0},
    {"exp", _exp, 0x1.6200000000001p+9, 0x1.586f6bf260fa2p+1021, 0},
    {"exp", _exp, -0x1.6200000000001p+9, 0x1.7c8ab2288c6b2p-1022, 0},
    {"exp", _exp, 0x1.62e42fefa39efp+9, 0x1.fffffffffff2ap+1023, 0},
    {"exp", _exp, 0x1.62e42fefa39f0p+9, kInf, FE_OVERFLOW},
    // The arguments' clamp ends, 710.75 and -746.
    {"exp", _exp, 0x1.636p+9, kInf, FE_OVERFLOW},
    {"exp", _exp, kMax, kInf, FE_OVERFLOW},
    {"exp", _exp, -0x1.74910d52d3051p+9, kTiny, 0},
    {"exp", _exp, -0x1.74910d52d3052p+9, 0.0, 0},
    {"exp", _exp, -0x1.62p+9, 0x1.7c8ab2288c9abp-1022, 0},
    {"exp", _exp, -0x1.75p+9, 0.0, 0},
    {"exp", _exp, -0x1p+1023, 0.0, 0},
    {"exp", _exp, -kMax, 0.0, 0},
    {"cosh", _cosh, 0.0, 1.0, 0},
    {"cosh", _cosh, -0.0, 1.0, 0},
    {"cosh", _cosh, kInf, kInf, 0},
    {"cosh", _cosh, -kInf, kInf, 0},
    {"cosh", _cosh, kNaN, kNaN, 0},
    {"cosh", _cosh, 0x1.fffffffffffffp-28, 1.0, 0},
    {"cosh", _cosh, 0x1p-27, 1.0, 0},
    {"cosh", _cosh, -0x1p-27, 1.0, 0},
    {"cosh", _cosh, 0x1.fffffffffffffp-2, 0x1.20ac1862ae8dp+0, 0},
    {"cosh", _cosh, -0.5, 0x1.20ac1862ae8dp+0, 0},
    {"cosh", _cosh, 22.0, 0x1.ab5adb9c436p+30, 0},
    {"cosh", _cosh, -0x1.6000000000001p+4, 0x1.ab5adb9c4361ap+30, 0},
    {"cosh", _cosh, -0x1.633ce8fb9f87dp+9, 0x1.ffffffffffd3bp+1023, 0},
    {"cosh", _cosh, 0x1.633ce8fb9f87ep+9, kInf, FE_OVERFLOW},
    {"cosh", _cosh, -kMax, kInf, FE_OVERFLOW},
    {"sinh", _sinh, 0.0, 0.0, 0},
    {"sinh", _sinh, -0.0, -0.0, 0},
    {"sinh", _sinh, kInf, kInf, 0},
    {"sinh", _sinh, -kInf, -kInf, 0},
    {"sinh", _sinh, kNaN, kNaN, 0},
    {"sinh", _sinh, -kTiny, -kTiny, 0},
    {"sinh", _sinh, 0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28, 0},
    {"sinh", _sinh, 0x1p-27, 0x1p-27, 0},
    {"sinh", _sinh, -0x1p-27, -0x1p-27, 0},
    {"sinh", _sinh, -0x1.fffffffffffffp-2, -0x1.0acd00fe63b96p-1, 0},
    {"sinh", _sinh, 0.5, 0x1.0acd00fe63b97p-1, 0},
    {"sinh", _sinh, -22.0, -0x1.ab5adb9c436p+30, 0},
    {"sinh", _sinh, 0x1.6000000000001p+4, 0x1.ab5adb9c4361ap+30, 0},
    {"sinh", _sinh, 0x1.633ce8fb9f87dp+9, 0x1.ffffffffffd3bp+1023, 0},
    {"sinh", _sinh, -0x1.633ce8fb9f87ep+9, -kInf, FE_OVERFLOW},
    {"sinh", _sinh, 0x1.633ce8fb9f87ep+9, kInf, FE_OVERFLOW},
    {"sinh", _sinh, kMax, kInf, FE_OVERFLOW},
    {"sinh", _sinh, -kMax, -kInf, FE_OVERFLOW},
    {"sin", _sin, 0.0, 0.0, 0},
    {"sin", _sin, -0.0, -0.0, 0},
    {"sin", _sin, kInf, kNaN, FE_INVALID},
    {"sin", _sin, -kInf, kNaN, FE_INVALID},
    {"sin", _sin, kNaN, kNaN, 0},
    {"sin", _sin, -kTiny, -kTiny, 0},
    {"sin", _sin, 0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28, 0},
    {"sin", _sin, 0x1p-27, 0x1p-27, 0},
    {"sin", _sin, -0x1p-27, -0x1p-27, 0},
    {"sin", _sin, 0x1.fffffffffffffp+19, 0x1.526ccb2de52a8p-2, 0},
    {"sin", _sin, -0x1.fffffffffffffp+19, -0x1.526ccb2de52a8p-2, 0},
    {"sin", _sin, 0x1p+20, 0x1.526ccb2fc8656p-2, 0},
    {"sin", _sin, -0x1p+20, -0x1.526ccb2fc8656p-2, 0},
    {"sin", _sin, -kMax, -0x1.452fc98b34e97p-8, 0},
    {"cos", _cos, 0.0, 1.0, 0},
    {"cos", _cos, -0.0, 1.0, 0},
    {"cos", _cos, kInf, kNaN, FE_INVALID},
    {"cos", _cos, -kInf, kNaN, FE_INVALID},
    {"cos", _cos, kNaN, kNaN, 0},
    {"cos", _cos, -kTiny, 1.0, 0},
    {"cos", _cos, -0x1.fffffffffffffp-28, 1.0, 0},
    {"cos", _cos, 0x1p-27, 1.0, 0},
    {"cos", _cos, -0x1p-27, 1.0, 0},
    {"cos", _cos, 0x1.fffffffffffffp+19, 0x1.e33ada9352c61p-1, 0},
    {"cos", _cos, -0x1p+20, 0x1.e33ada92fe2aep-1, 0},
    {"cos", _cos, 0x1p+20, 0x1.e33ada92fe2aep-1, 0},
    {"cos", _cos, -kMax, -0x1.fffe62ecfab75p-1, 0},
};

struct Mode {
  const char* name;
  int fe;
};
const Mode kModes[] = {{"to nearest", FE_TONEAREST},
                       {"upward", FE_UPWARD},
                       {"downward", FE_DOWNWARD},
                       {"toward zero", FE_TOWARDZERO}};

// Whether y (with the flags raised) is right for the case in the rounding
// mode. To nearest: the correctly rounded value. In a directed mode:
// - for 0, +-inf and NaN arguments, the same exact value;
// - where the exact value is beyond the largest double, the mode's rounding
//   of it (+-inf or +-DBL_MAX), as for any overflow;
// - where it is below 2^-1075 and positive (e^x, which rounds to +0 to
//   nearest), 2^-1074 upward and +0 otherwise;
// - elsewhere the value to nearest or a neighbouring double: the layer is
//   within 1.41 ulp in the directed modes (layer_report), so its result is
//   at most one double from the value to nearest.
// The flags are the case's in every mode.
inline ::testing::AssertionResult right_in_mode(const SpecialCase& c, const Mode& mode, double y,
                                                int raised) {
  double want = c.expected;
  bool exact = true;
  if (mode.fe != FE_TONEAREST && c.x != 0 && std::isfinite(c.x)) {
    const bool negative = std::signbit(c.expected);
    if (std::isinf(c.expected)) {
      const bool to_inf = mode.fe == FE_UPWARD ? !negative : mode.fe == FE_DOWNWARD && negative;
      want = std::copysign(to_inf ? kInf : kMax, c.expected);
    } else if (c.expected == 0) {
      want = mode.fe == FE_UPWARD ? kTiny : 0.0;
    } else {
      exact = false;
    }
  }
  const bool value_ok = exact ? same_bits(want, y)
                              : (same_bits(want, y) || y == std::nextafter(want, kInf) ||
                                 y == std::nextafter(want, -kInf));
  if (value_ok && raised == c.flags) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << c.name << "(" << describe(c.x) << ") " << mode.name << ": " << describe(y)
         << (exact ? ", expected " : ", expected within a double of ") << describe(want)
         << "; flags " << raised << ", expected " << c.flags;
}

}  // namespace layer_special_cases

#endif  // TAVRIN_TESTS_LAYER_SPECIAL_CASES_H
