// SPDX-License-Identifier: MIT
// The library's own math layer through its symbols (_exp, _cosh, _sinh,
// _sin, _cos, _sincos), in every rounding mode: C's Annex F special values
// and the bounds of each path with the flags they call for, and the sine and
// cosine of the doubles nearest multiples of pi/2 against MPFR's values
// recorded in the table; e^x where it lies nearest a midpoint between
// doubles.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "mathlib.h"
#include "support/bits.h"
#include "support/exp_near_midpoints.h"
#include "support/layer_special_cases.h"
#include "support/near_multiples_of_half_pi.h"
#include "support/reference_ulp.h"

namespace {

using layer_special_cases::kModes;
using layer_special_cases::kSpecialCases;
using layer_special_cases::kWatched;
using layer_special_cases::Mode;
using layer_special_cases::SpecialCase;

TEST(OwnLayer, AnnexFSpecialValuesAndFlagsInEveryMode) {
  for (const Mode& mode : kModes) {
    for (const SpecialCase& c : kSpecialCases) {
      std::fesetround(mode.fe);
      std::feclearexcept(FE_ALL_EXCEPT);
      const volatile double x = c.x;
      const volatile double y = c.f(x);
      const int raised = std::fetestexcept(kWatched);
      std::fesetround(FE_TONEAREST);
      EXPECT_TRUE(layer_special_cases::right_in_mode(c, mode, y, raised));
    }
  }
}

// Where x is nearest a multiple of pi/2, sin x or cos x is as small as
// 2^-61 and the reduction must hold x mod pi/2 to 2^-120 and beyond: within 1
// ulp of the exact value to nearest (0.4994 measured), within 1.5 in the
// directed modes (where k is moved to the nearest multiple; 1.00 measured),
// for x and -x, and _sincos gives the bits of _sin and _cos.
TEST(OwnLayer, SinCosNearestMultiplesOfHalfPiInEveryMode) {
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    const double bound = mode.fe == FE_TONEAREST ? 1.0 : 1.5;
    for (const NearMultipleOfHalfPi& row : kNearMultiplesOfHalfPi) {
      for (double sign : {1.0, -1.0}) {
        const double x = sign * row.x;
        SCOPED_TRACE(describe(x));
        double ss, cc;
        std::fesetround(mode.fe);
        const volatile double in = x;
        const double s = _sin(in), c = _cos(in);
        _sincos(in, &ss, &cc);
        std::fesetround(FE_TONEAREST);
        EXPECT_LT(ulp_error(s, sign * row.sin, sign * row.sin_rest), bound) << describe(s);
        EXPECT_LT(ulp_error(c, row.cos, row.cos_rest), bound) << describe(c);
        EXPECT_SAME_BITS(s, ss);
        EXPECT_SAME_BITS(c, cc);
      }
    }
  }
}

// Where e^x lies within 2^-26 ulp of a midpoint (exp_midpoints, near
// multiples of ln2/16, where the layer's value before its last rounding is
// nearly exact), the last bits of the reduced argument decide the rounding:
// _exp gives the correctly rounded value wherever it did when the search ran
// (236 of the 259), the other neighbour nowhere beyond it (within 0.5 + 2^-26
// ulp, as the layer's bound allows).
TEST(OwnLayer, ExpNearMidpoints) {
  for (const ExpNearMidpoint& row : kExpNearMidpoints) {
    SCOPED_TRACE(describe(row.x));
    const double y = _exp(row.x);
    if (row.own_rounds) {
      EXPECT_SAME_BITS(row.rounded, y);
    } else {
      const double toward = row.position < 0 ? -HUGE_VAL : HUGE_VAL;
      EXPECT_TRUE(same_bits(row.rounded, y) || same_bits(std::nextafter(row.rounded, toward), y))
          << describe(y);
    }
  }
}

}  // namespace
