// SPDX-License-Identifier: MIT
// The own layer's _atan and _atan2, their array forms and tavrin_carg with
// tavrin_carg_n: C17 F.10.1.4's special values with exactly the flags they
// call for, in every rounding mode and on every dispatch target; the hard
// arguments of the method (the edges of the table's intervals, the linear
// and negligible quotients, the scaling bounds) within 0.6 ulp of MPFR's
// values; the array forms' bits against the scalar functions over mixed
// vectors, at every length from a misaligned start and in place; the
// symmetries bit for bit.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "mathlib.h"
#include "own_arrays.h"
#include "support/bits.h"
#include "support/dispatch_targets.h"
#include "support/layer_special_cases.h"
#include "support/reference_ulp.h"
#include "support/rng.h"
#include "tavrin_complex.h"

namespace {

// Checks arctangent routines against two tables of known answers and against one another over
// generated points. The tables drive the tests of special values and of accuracy, while a seeded
// generator feeds the comparison of array with scalar forms and the symmetry checks. Two of the
// tests repeat their work per dispatch target and per rounding mode; the other two run the scalar
// functions once, in the mode and on the target they find. The shared state is the floating-point
// environment: flags are cleared just before a measured call and read just after it, and
// round-to-nearest is restored before results are compared.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// Exactly three quarters of kPi, and still the double nearest to 3 pi/4: kPi's own error, scaled
// down by 3/4, stays below half a unit in the last place here.
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;
// Inexact is left out because almost every nonzero result here is rounded: returning kPi for pi is
// inexact, yet its rows ask for 0.
constexpr int kWatched = FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO | FE_UNDERFLOW;

using layer_special_cases::kModes;
using layer_special_cases::Mode;

struct Special {
  double y, x;
  double expected;  // atan2(y, x), the sign of zero included
  // Underflow is expected only when a tiny quotient is also inexact. 2^-1074 over 1 is
  // representable, so 0; 3 * 2^-1074 over 2 is 1.5 units of the smallest subnormal, which no
  // double holds, so FE_UNDERFLOW.
  int flags;        // of invalid, overflow, divide-by-zero, underflow: exactly these
  const char* why;
};

// In F.10.1.4's order, then NaNs, then the flags of tiny quotients.
const Special kSpecials[] = {
    {0.0, -0.0, kPi, 0, "+0 over -0 is +pi"},
    {-0.0, -0.0, -kPi, 0, "-0 over -0 is -pi"},
    {0.0, 0.0, 0.0, 0, "+0 over +0 is +0"},
    {-0.0, 0.0, -0.0, 0, "-0 over +0 is -0"},
    {0.0, -1.0, kPi, 0, "+0 over x < 0: the upper side of the cut"},
    {-0.0, -1.0, -kPi, 0, "-0 over x < 0: the lower side of the cut"},
    {0.0, 1.0, 0.0, 0, "+0 over x > 0"},
    {-0.0, 1.0, -0.0, 0, "-0 over x > 0"},
    {-1.0, 0.0, -kHalfPi, 0, "y < 0 over +0"},
    {-1.0, -0.0, -kHalfPi, 0, "y < 0 over -0"},
    {1.0, 0.0, kHalfPi, 0, "y > 0 over +0"},
    {1.0, -0.0, kHalfPi, 0, "y > 0 over -0"},
    {1.0, -kInf, kPi, 0, "finite y > 0 over -inf"},
    {-1.0, -kInf, -kPi, 0, "finite y < 0 over -inf"},
    {DBL_MAX, -kInf, kPi, 0, "the largest y over -inf"},
    {1.0, kInf, 0.0, 0, "finite y > 0 over +inf"},
    {-1.0, kInf, -0.0, 0, "finite y < 0 over +inf"},
    {kInf, 1.0, kHalfPi, 0, "+inf over finite x"},
    {-kInf, -1.0, -kHalfPi, 0, "-inf over finite x"},
    {kInf, -0.0, kHalfPi, 0, "+inf over -0"},
    {kInf, -kInf, kThreeQuarterPi, 0, "+inf over -inf"},
    {-kInf, -kInf, -kThreeQuarterPi, 0, "-inf over -inf"},
    {kInf, kInf, kQuarterPi, 0, "+inf over +inf"},
    {-kInf, kInf, -kQuarterPi, 0, "-inf over +inf"},
    {kNaN, 1.0, kNaN, 0, "quiet NaN y: no flag"},
    {1.0, kNaN, kNaN, 0, "quiet NaN x: no flag"},
    {kNaN, kNaN, kNaN, 0, "both NaN"},
    {kNaN, kInf, kNaN, 0, "NaN over inf"},
    {-kInf, kNaN, kNaN, 0, "inf over NaN"},
    {0.0, kNaN, kNaN, 0, "zero over NaN"},
    {std::numeric_limits<double>::signaling_NaN(), 1.0, kNaN, FE_INVALID,
     "a signalling NaN raises invalid"},
    {0x1p-1074, 1.0, 0x1p-1074, 0, "an exact subnormal quotient raises nothing"},
    {0x1.8p-1073, 2.0, 0x1p-1073, FE_UNDERFLOW, "an inexact subnormal quotient underflows"},
    {DBL_MIN, DBL_MAX, 0.0, FE_UNDERFLOW, "a quotient below the subnormals underflows to 0"},
    {-DBL_MIN, -DBL_MAX, -kPi, 0, "the same quotient beside pi raises nothing"},
    {1e-300, -1e300, kPi, 0, "a negligible quotient beside pi"},
    {-DBL_MAX, DBL_MIN, -kHalfPi, 0, "a negligible quotient beside -pi/2"},
    {DBL_MAX, DBL_MAX, kQuarterPi, 0, "the largest parts, equal"},
    {-DBL_MAX, -DBL_MAX, -kThreeQuarterPi, 0, "the largest parts, both negative"},
    {0x1p-1074, -0x1p-1074, kThreeQuarterPi, 0, "the smallest parts"},
    {0.0, 0x1p-1074, 0.0, 0, "zero over a subnormal raises nothing"},
    {-0x1p-1074, -DBL_MAX, -kPi, 0, "a subnormal over the largest, beside -pi"},
};

// atan x, as atan2(x, 1) gives it.
struct AtanSpecial {
  // Results are compared by bits, so -0.0 and 0.0 are separate rows with separate answers.
  double x, expected;
  int flags;
};
const AtanSpecial kAtanSpecials[] = {
    {0.0, 0.0, 0},           {-0.0, -0.0, 0},
    {kInf, kHalfPi, 0},      {-kInf, -kHalfPi, 0},
    {kNaN, kNaN, 0},         {0x1p-1074, 0x1p-1074, 0},  // atan x rounds to x, exact: no underflow
    {-DBL_MIN, -DBL_MIN, 0}, {1.0, kQuarterPi, 0},
    {-DBL_MAX, -kHalfPi, 0},
};

// Runs f once between clearing and reading the flags, and hands back the result through out. The
// rounding mode is the caller's business: it must be set before the call and is not touched here.
int flags_of(double (*f)(double, double), double y, double x, double& out) {
  std::feclearexcept(FE_ALL_EXCEPT);
  // The volatile copies make the arguments run-time values. With constants the compiler could work
  // out a result ahead of time, and no flag would be raised for fetestexcept to see.
  const volatile double vy = y, vx = x;
  out = f(vy, vx);
  return std::fetestexcept(kWatched);
}

// Gives tavrin_carg the (y, x) signature that flags_of expects. The order turns round on the way,
// since the real part is x: (0.0, -1.0) becomes the number -1 + 0i, whose argument is kPi.
double carg_of(double y, double x) { return tavrin_carg(std::complex<double>(x, y)); }

// The array forms over n copies of (y, x), the flags they raise with the
// `before` flags raised first (which must stay).
int array_flags(int which, size_t n, double y, double x, int before, std::vector<double>& out) {
  // All buffers are filled before the flags are cleared, so nothing done while building them can
  // be counted against the array call. Both input layouts are built whichever form is chosen:
  // separate y and x arrays for atan2, interleaved pairs for carg.
  std::vector<double> ys(n, y), xs(n, x);
  std::vector<std::complex<double>> z(n, std::complex<double>(x, y));
  out.assign(n, 0.0);
  std::feclearexcept(FE_ALL_EXCEPT);
  // Raising overflow may raise inexact as well, depending on the C library; kWatched ignores that
  // one, so the comparison is unaffected.
  if (before != 0) std::feraiseexcept(before);
  // A `which` of 0 selects the atan2 form, and any other value the carg form.
  if (which == 0) {
    tavrin_layer_atan2_n(n, ys.data(), xs.data(), out.data());
  } else {
    tavrin_carg_n(n, z.data(), out.data());
  }
  return std::fetestexcept(kWatched);
}

// Each row goes through the scalar atan2, the scalar carg and both array forms in the mode under
// test, and only then are the outcomes compared. The results and flags are kept in locals
// meanwhile, because the assertions themselves run under round-to-nearest and may disturb the
// flags.
TEST(OwnAtan, SpecialValuesAndFlagsInEveryModeOnEveryTarget) {
  for_each_target([] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      for (const Special& c : kSpecials) {
        SCOPED_TRACE(c.why);
        SCOPED_TRACE("atan2(" + describe(c.y) + ", " + describe(c.x) + ")");
        double r;
        // Set after the trace strings are formatted, so that the text is not produced under a
        // directed rounding mode.
        std::fesetround(mode.fe);
        const int scalar_flags = flags_of(_atan2, c.y, c.x, r);
        double rc;
        const int carg_flags = flags_of(carg_of, c.y, c.x, rc);
        std::vector<double> arr, arr_c;
        // 11 elements: whole vectors and a partial one on every target.
        const int array_raised = array_flags(0, 11, c.y, c.x, 0, arr);
        const int carg_raised = array_flags(1, 11, c.y, c.x, 0, arr_c);
        // Flags raised before the call stay.
        const int kept = FE_OVERFLOW | FE_DIVBYZERO;
        // Receives the values of the third array call, which is made for its flags alone.
        std::vector<double> unused;
        const int with_before = array_flags(1, 11, c.y, c.x, kept, unused);
        // Has to come before the mode is restored: it shows that none of the five calls above left
        // a different rounding mode behind.
        EXPECT_EQ(mode.fe, std::fegetround());
        std::fesetround(FE_TONEAREST);
        // One expected value serves every mode. kPi lies below pi, so a result rounded upward
        // would be the next double; the row demands kPi even then.
        EXPECT_SAME_BITS(c.expected, r);
        EXPECT_EQ(c.flags, scalar_flags);
        EXPECT_SAME_BITS(c.expected, rc);
        EXPECT_EQ(c.flags, carg_flags);
        // array_flags sizes both outputs to 11, so one index serves for the two.
        for (size_t i = 0; i < arr.size(); ++i) {
          EXPECT_SAME_BITS(c.expected, arr[i]);
          EXPECT_SAME_BITS(c.expected, arr_c[i]);
        }
        EXPECT_EQ(c.flags, array_raised);
        EXPECT_EQ(c.flags, carg_raised);
        // The flags raised beforehand are overflow and divide-by-zero, which no row of the table
        // calls for. A row expecting underflow must therefore read back all three, and a row
        // expecting 0 just those two.
        EXPECT_EQ(c.flags | kept, with_before);
      }
      for (const AtanSpecial& c : kAtanSpecials) {
        SCOPED_TRACE("atan(" + describe(c.x) + ")");
        // Needed again in each round, as the end of the previous one, and of the loop above, went
        // back to round-to-nearest.
        std::fesetround(mode.fe);
        std::feclearexcept(FE_ALL_EXCEPT);
        const volatile double vx = c.x;
        const double r = _atan(vx);
        const int raised = std::fetestexcept(kWatched);
        std::vector<double> xs(11, c.x), out(11);
        // Cleared a second time so that a flag from the scalar call is not taken for one of the
        // array call's.
        std::feclearexcept(FE_ALL_EXCEPT);
        tavrin_layer_atan_n(xs.size(), xs.data(), out.data());
        const int array_raised = std::fetestexcept(kWatched);
        std::fesetround(FE_TONEAREST);
        EXPECT_SAME_BITS(c.expected, r);
        EXPECT_EQ(c.flags, raised);
        for (const double v : out) EXPECT_SAME_BITS(c.expected, v);
        EXPECT_EQ(c.flags, array_raised);
      }
    }
  });
}

// atan2(y, x) = ref + rest to 2^-106 (MPFR at 400 bits).
struct Hard {
  // For (1, 1) ref is kQuarterPi and rest about 0.28 of its last place. A result equal to ref is
  // thus 0.28 ulp off, while the next double up is 0.72 ulp off and fails a bound of 0.6. Without
  // rest, the error could not be told to a fraction of an ulp.
  double y, x, ref, rest;
};
// Either side of the edges (2k + 1)/32 where the reduction changes its
// table entry (atan of y), at the linear bound 2^-30 and the negligible
// quotient 2^-60 beside pi/2 and pi, at the scaling bounds of d (2^512,
// 2^-500, 2^-900), the table's clamped last entry, the largest and the
// subnormal parts.
const Hard kHard[] = {
    {0x1.fffffffffffffp-6, 0x1p+0, 0x1.ffd55bba97624p-6, -0x1.5dc471344d11cp-60},
    {0x1p-5, 0x1p+0, 0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60},
    {0x1.0000000000001p-5, 0x1p+0, 0x1.ffd55bba97627p-6, -0x1.60c3b1644114cp-60},
    {0x1.7ffffffffffffp-4, 0x1p+0, 0x1.7ee182602f10ep-4, -0x1.c6ca679663330p-58},
    {0x1.8p-4, 0x1p+0, 0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},
    {0x1.8000000000001p-4, 0x1p+0, 0x1.7ee182602f110p-4, -0x1.d8a241eb24801p-58},
    {0x1.3ffffffffffffp-3, 0x1p+0, 0x1.3d6eee8c6626bp-3, 0x1.7a0b2a18845a2p-57},
    {0x1.4p-3, 0x1p+0, 0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},
    {0x1.4000000000001p-3, 0x1p+0, 0x1.3d6eee8c6626dp-3, 0x1.493c3784a0a94p-57},
    {0x1.bffffffffffffp-3, 0x1p+0, 0x1.b90d7529260a1p-3, 0x1.00f8e8650add8p-59},
    {0x1.cp-3, 0x1p+0, 0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},
    {0x1.c000000000001p-3, 0x1p+0, 0x1.b90d7529260a3p-3, -0x1.d48187380ec0ep-61},
    {0x1.1ffffffffffffp-2, 0x1p+0, 0x1.18bf5a30bf177p-2, 0x1.c6ea3fded1b81p-57},
    {0x1.2p-2, 0x1p+0, 0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},
    {0x1.2000000000001p-2, 0x1p+0, 0x1.18bf5a30bf179p-2, 0x1.35549d65238ddp-58},
    {0x1.5ffffffffffffp-2, 0x1p+0, 0x1.530ad9951cd49p-2, -0x1.33e4b2219da79p-59},
    {0x1.6p-2, 0x1p+0, 0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57},
    {0x1.6000000000001p-2, 0x1p+0, 0x1.530ad9951cd4bp-2, -0x1.fdd36388a0a68p-57},
    {0x1.9ffffffffffffp-2, 0x1p+0, 0x1.8b24d394a1b25p-2, -0x1.b820097c52988p-56},
    {0x1.ap-2, 0x1p+0, 0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},
    {0x1.a000000000001p-2, 0x1p+0, 0x1.8b24d394a1b26p-2, 0x1.25c17deae48d8p-56},
    {0x1.dffffffffffffp-2, 0x1p+0, 0x1.c0db4c94ec9efp-2, -0x1.13a5341a37d65p-56},
    {0x1.ep-2, 0x1p+0, 0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56},
    {0x1.e000000000001p-2, 0x1p+0, 0x1.c0db4c94ec9f0p-2, 0x1.7b6b6607ce4fdp-56},
    {0x1.0ffffffffffffp-1, 0x1p+0, 0x1.f40dd0b541416p-2, 0x1.e1f558c494c33p-57},
    {0x1.1p-1, 0x1p+0, 0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57},
    {0x1.1000000000001p-1, 0x1p+0, 0x1.f40dd0b541419p-2, 0x1.6b6c25da32fc0p-56},
    {0x1.2ffffffffffffp-1, 0x1p+0, 0x1.1255d9bfbd2a8p-1, 0x1.cad8d70c7c5ecp-56},
    {0x1.3p-1, 0x1p+0, 0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58},
    {0x1.3000000000001p-1, 0x1p+0, 0x1.1255d9bfbd2aap-1, -0x1.3063270d41e85p-55},
    {0x1.4ffffffffffffp-1, 0x1p+0, 0x1.2958e59308e30p-1, 0x1.5e97fba577a88p-56},
    {0x1.5p-1, 0x1p+0, 0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56},
    {0x1.5000000000001p-1, 0x1p+0, 0x1.2958e59308e32p-1, -0x1.b93338df27dccp-55},
    {0x1.6ffffffffffffp-1, 0x1p+0, 0x1.3f13fb89e96f4p-1, -0x1.acb543cc3bcbbp-55},
    {0x1.7p-1, 0x1p+0, 0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},
    {0x1.7000000000001p-1, 0x1p+0, 0x1.3f13fb89e96f5p-1, -0x1.99481e857f959p-57},
    {0x1.8ffffffffffffp-1, 0x1p+0, 0x1.538f57b89061ep-1, 0x1.a19793adab72ep-57},
    {0x1.9p-1, 0x1p+0, 0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55},
    {0x1.9000000000001p-1, 0x1p+0, 0x1.538f57b89061fp-1, 0x1.602b85994ae1bp-55},
    {0x1.affffffffffffp-1, 0x1p+0, 0x1.66d663923e086p-1, 0x1.e506a415ca22cp-56},
    {0x1.bp-1, 0x1p+0, 0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56},
    {0x1.b000000000001p-1, 0x1p+0, 0x1.66d663923e087p-1, 0x1.9ed5af368f32fp-55},
    {0x1.cffffffffffffp-1, 0x1p+0, 0x1.78f6bbd5d315ep-1, -0x1.e3a65fa5024a6p-56},
    {0x1.dp-1, 0x1p+0, 0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},
    {0x1.d000000000001p-1, 0x1p+0, 0x1.78f6bbd5d315fp-1, -0x1.1ab17dfaefe5ap-56},
    {0x1.effffffffffffp-1, 0x1p+0, 0x1.89ff5ff57f1f7p-1, 0x1.340cc4bf107a8p-56},
    {0x1.fp-1, 0x1p+0, 0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55},
    {0x1.f000000000001p-1, 0x1p+0, 0x1.89ff5ff57f1f8p-1, 0x1.750ca3bb10fe9p-56},
    {0x1p-30, 0x1p+0, 0x1p-30, -0x1.5555555555555p-92},
    {0x1.fffffffffffffp-31, 0x1p+0, 0x1.fffffffffffffp-31, -0x1.5555555555553p-92},
    {0x1.0000000000001p-30, 0x1p+0, 0x1.0000000000001p-30, -0x1.5555555555559p-92},
    {0x1p+0, 0x1p+0, 0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
    {0x1.fffffffffffffp-1, 0x1p+0, 0x1.921fb54442d18p-1, -0x1.cb3b399d747f3p-56},
    {0x1.0000000000001p+0, 0x1p+0, 0x1.921fb54442d19p-1, 0x1.1a62633145c05p-55},
    {0x1p+53, 0x1p+0, 0x1.921fb54442d18p+0, -0x1.cb3b399d747f2p-55},
    {0x1p+60, 0x1p+0, 0x1.921fb54442d18p+0, 0x1.1662633145c07p-54},
    {0x1.0000000000001p+60, 0x1p+0, 0x1.921fb54442d18p+0, 0x1.1662633145c07p-54},
    {0x1p-60, -0x1p+0, 0x1.921fb54442d18p+1, 0x1.1862633145c07p-53},
    {0x1.0000000000001p-60, -0x1p+0, 0x1.921fb54442d18p+1, 0x1.1862633145c07p-53},
    {0x1.fffffffffffffp-31, -0x1p+0, 0x1.921fb54242d18p+1, 0x1.1a626335486b2p-53},
    {0x1.8p+511, 0x1p+512, 0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.8p+511, 0x1.0000000000001p+512, 0x1.4978fa3269ee0p-1, 0x1.76052d9de297bp-56},
    {0x1.4p-501, 0x1p-500, 0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4p-501, 0x1.fffffffffffffp-501, 0x1.1e00babdefeb4p-1, 0x1.99e7c8dff14fbp-55},
    {-0x1p-930, -0x1p-901, -0x1.921fb54042d18p+1, -0x1.1a6263315b15cp-53},
    {0x1.fffffffffffffp+1023, -0x1.cccccccccccccp+1023, 0x1.26dcbd423977cp+1,
     -0x1.069c5e23f20a7p-53},
    {0x0.0000000003039p-1022, 0x0.000000000d431p-1022, 0x1.c9a7d7c053dc6p-3, 0x1.6f89eb9a4611cp-58},
    {-0x1p-1022, 0x0.fffffffffffffp-1022, -0x1.921fb54442d19p-1, -0x1.1a62633145c09p-55},
};

TEST(OwnAtan, HardArgumentsWithinBound) {
  for (const Hard& c : kHard) {
    SCOPED_TRACE("atan2(" + describe(c.y) + ", " + describe(c.x) + ")");
    const double r = _atan2(c.y, c.x);
    // A bound just over one half lets the second-nearest double pass only when the true value is
    // close to midway. For y = 0x1.6ffffffffffffp-1 over 1 it lies 0.42 ulp below ref, so the
    // double beneath ref, 0.58 ulp away, is accepted too.
    EXPECT_LT(ulp_error(r, c.ref, c.rest), 0.6) << describe(r);
    // carg of the same point, and atan of y where x is 1: the same bits.
    EXPECT_SAME_BITS(r, tavrin_carg(std::complex<double>(c.x, c.y)));
    if (c.x == 1.0) {
      EXPECT_SAME_BITS(r, _atan(c.y));
    }
  }
}

// Points of every path: random bits, zeros, infinities and NaNs mixed into
// the vectors, quotients near the table's edges, the linear and negligible
// bounds, huge and subnormal parts.
void points(std::vector<double>& ys, std::vector<double>& xs) {
  // The seed is fixed, so both callers get the same 4000 points on every run. Adding, removing or
  // reordering a draw changes all the points after it. Points are appended; the vectors are
  // expected to come in empty.
  SplitMix64 rng(41);
  const double specials[] = {0.0, -0.0, kInf, -kInf, kNaN, 1.0, -1.0, DBL_MAX, 0x1p-1074};
  for (int i = 0; i < 4000; ++i) {
    double y, x;
    // Taking the kinds in turn puts different ones next to each other, so a vector of lanes in the
    // array forms has to handle several paths at once.
    switch (i % 6) {
      case 0:
        // A raw 64-bit pattern can be any double, NaNs, infinities and subnormals among them.
        y = from_bits(rng.next());
        x = from_bits(rng.next());
        break;
      case 1:
        y = rng.uniform(-1, 1);
        x = rng.uniform(-1, 1);
        break;
      case 2:
        x = rng.log_uniform(-1074, 1024);
        // The odd numerator runs from 1 to 31, so y/x falls on or beside an edge (2k + 1)/32: a
        // draw of 5 gives 11/32, which is 0x1.6p-2. The product is formed before the division, so
        // it may round, and near the top of the range it overflows to an infinity.
        y = x * static_cast<double>(2 * (rng.next() % 16) + 1) / 32;
        break;
      case 3:
        x = rng.log_uniform(-20, 20);
        // Divides x by a power of two from 2^0 to 2^69, which takes the quotient across both 2^-30
        // and 2^-60. The smallest y is near 2^-89, far from the subnormals, so the quotient is
        // exactly that power.
        y = std::ldexp(x, -static_cast<int>(rng.next() % 70));
        break;
      case 4:
        // The 9 here and in the default case is the length of specials and must follow it if the
        // list changes.
        y = specials[rng.next() % 9];
        x = rng.log_uniform(-1074, 1024);
        break;
      default:
        y = rng.log_uniform(-1074, 1024);
        x = specials[rng.next() % 9];
        break;
    }
    // Swapping about half the pairs also yields the reciprocal quotients, above 1, and puts the
    // special values on either side.
    if (rng.next() & 1) std::swap(x, y);
    ys.push_back(y);
    xs.push_back(x);
  }
}

TEST(OwnAtan, ArraysGiveScalarBitsOnEveryTarget) {
  std::vector<double> ys, xs;
  points(ys, xs);
  const size_t n = ys.size();
  std::vector<double> atan2_ref(n), atan_ref(n), carg_ref(n);
  std::vector<std::complex<double>> z(n);
  for (size_t i = 0; i < n; ++i) {
    // The references are computed once, before any target is forced or mode set. Every later
    // comparison is with these, so agreement also means that the bits do not depend on the target
    // or the rounding mode.
    atan2_ref[i] = _atan2(ys[i], xs[i]);
    atan_ref[i] = _atan(ys[i]);
    z[i] = {xs[i], ys[i]};
    carg_ref[i] = tavrin_carg(z[i]);
  }
  for_each_target([&] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      std::vector<double> r(n), a(n), c(n), s(n);
      std::fesetround(mode.fe);
      tavrin_layer_atan2_n(n, ys.data(), xs.data(), r.data());
      tavrin_layer_atan_n(n, ys.data(), a.data());
      tavrin_carg_n(n, z.data(), c.data());
      // The scalar function is run again inside the mode, since its reference was taken outside
      // it.
      for (size_t i = 0; i < n; ++i) s[i] = _atan2(ys[i], xs[i]);
      std::fesetround(FE_TONEAREST);
      for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE("atan2(" + describe(ys[i]) + ", " + describe(xs[i]) + ")");
        EXPECT_SAME_BITS(atan2_ref[i], r[i]);
        EXPECT_SAME_BITS(atan2_ref[i], s[i]);
        EXPECT_SAME_BITS(atan_ref[i], a[i]);
        EXPECT_SAME_BITS(carg_ref[i], c[i]);
      }
    }
    // Every length from a misaligned start, and in place (r over y).
    for (size_t len = 0; len <= 20; ++len) {
      SCOPED_TRACE(len);
      // The extra element holds -7.0, a value no arctangent can take, so a store one past the end
      // shows up. It also keeps r[len] a valid index when len is 0.
      std::vector<double> r(len + 1, -7.0), c(len + 1, -7.0);
      // The inputs start at element 1 while the outputs start at 0, hence the i + 1 in the
      // references below.
      tavrin_layer_atan2_n(len, ys.data() + 1, xs.data() + 1, r.data());
      tavrin_carg_n(len, z.data() + 1, c.data());
      // A copy, because the call overwrites its y argument and ys is needed intact for the
      // remaining lengths and targets.
      std::vector<double> in_place(ys.begin() + 1, ys.begin() + 1 + static_cast<long>(len));
      tavrin_layer_atan2_n(len, in_place.data(), xs.data() + 1, in_place.data());
      for (size_t i = 0; i < len; ++i) {
        EXPECT_SAME_BITS(atan2_ref[i + 1], r[i]);
        EXPECT_SAME_BITS(carg_ref[i + 1], c[i]);
        EXPECT_SAME_BITS(atan2_ref[i + 1], in_place[i]);
      }
      EXPECT_SAME_BITS(-7.0, r[len]);
      EXPECT_SAME_BITS(-7.0, c[len]);
    }
  });
}

// atan2(-y, x) = -atan2(y, x), carg(conj z) = -carg(z), atan(-x) = -atan x
// and atan x = atan2(x, 1), bit for bit (the sign of zero included).
TEST(OwnAtan, SymmetriesBitForBit) {
  std::vector<double> ys, xs;
  points(ys, xs);
  for (size_t i = 0; i < ys.size(); ++i) {
    const double y = ys[i], x = xs[i];
    SCOPED_TRACE("atan2(" + describe(y) + ", " + describe(x) + ")");
    // Unary minus also flips the sign of a zero, which 0.0 - y would not do for y = +0. It matters
    // on the cut: with y = +0 and x < 0 the result is kPi, and -y must give -kPi.
    EXPECT_SAME_BITS(-_atan2(y, x), _atan2(-y, x));
    EXPECT_SAME_BITS(-tavrin_carg({x, y}), tavrin_carg(std::conj(std::complex<double>(x, y))));
    EXPECT_SAME_BITS(-_atan(y), _atan(-y));
    EXPECT_SAME_BITS(_atan2(y, 1.0), _atan(y));
  }
}

}  // namespace
