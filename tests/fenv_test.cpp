// SPDX-License-Identifier: MIT
// The routines neither read nor change the floating-point environment: the
// rounding mode and the exception masks are as they were, and exception flags
// raised before a call are not cleared by it. Under flush-to-zero only the
// results that meet subnormals change, in the routines and in the complex
// functions.
#include <gtest/gtest.h>

#include <cfenv>
#include <complex>
#include <limits>

#include "fp_rules.h"
#include "support/bits.h"
#include "support/flush_to_zero.h"
#include "tavrin_complex.h"
#include "tavrin_subr.h"

namespace {

// Calls that raise inexact, overflow, underflow, invalid and divide-by-zero
// flags on the way.
void exercise_all() {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0,   -0.0,   0.3, 3.0,  1e10,
                           710.0, -746.0, inf, -inf, std::numeric_limits<double>::quiet_NaN()};
  for (double a : values) {
    volatile double sink = _redupi(a);
    for (double b : values) sink = _ctans({a, b});
    double c, s;
    _cchsh(a, &c, &s);
    sink = c + s;
    (void)sink;
  }
}

struct Control {
  int round;
#if defined(__GLIBC__)
  int enabled_traps;
#endif
#if defined(__x86_64__) && defined(__GLIBC__)
  unsigned x87_control;
  unsigned sse_control;  // MXCSR without its six flag bits
#endif
};

Control current_control() {
  Control c{};
  c.round = std::fegetround();
#if defined(__GLIBC__)
  c.enabled_traps = fegetexcept();
#endif
#if defined(__x86_64__) && defined(__GLIBC__)
  std::fenv_t env;
  std::fegetenv(&env);
  c.x87_control = env.__control_word;
  c.sse_control = env.__mxcsr & ~0x3Fu;
#endif
  return c;
}

void expect_same(const Control& before, const Control& after) {
  EXPECT_EQ(before.round, after.round);
#if defined(__GLIBC__)
  EXPECT_EQ(before.enabled_traps, after.enabled_traps);
#endif
#if defined(__x86_64__) && defined(__GLIBC__)
  EXPECT_EQ(before.x87_control, after.x87_control);
  EXPECT_EQ(before.sse_control, after.sse_control);
#endif
}

TEST(FloatingPointEnvironment, RoundingModeAndMasksUnchanged) {
  std::fenv_t saved;
  std::fegetenv(&saved);
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(0, std::fesetround(mode));
    const Control before = current_control();
    exercise_all();
    expect_same(before, current_control());
  }
  std::fesetenv(&saved);
}

TEST(FloatingPointEnvironment, FlagsRaisedBeforeAreNotCleared) {
  std::fenv_t saved;
  std::fegetenv(&saved);
  // The five standard flags only: FE_ALL_EXCEPT may hold more (x86's
  // denormal-operand flag on MinGW), which the calls may raise.
  const int standard = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(standard);
  exercise_all();
  EXPECT_EQ(standard, std::fetestexcept(standard));
  std::fesetenv(&saved);
}

// tavrin::clear_flags, which the array forms use between chunks, clears the
// flags it is given wherever they were raised, by double arithmetic (MXCSR
// on x86-64) or by long double arithmetic (the x87 unit there), and keeps
// the others (here the inexact that the same products raise).
TEST(FloatingPointEnvironment, ClearFlagsClearsWhatItIsGivenWhereverRaised) {
  struct Case {
    const char* what;
    bool in_double, in_long_double;
  };
  const Case cases[] = {
      {"double", true, false}, {"long double", false, true}, {"both", true, true}};
  std::fenv_t saved;
  std::fegetenv(&saved);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double tiny = std::numeric_limits<double>::min();
    volatile long double long_tiny = std::numeric_limits<long double>::min();
    if (c.in_double) tiny = tiny * tiny;
    if (c.in_long_double) long_tiny = long_tiny * long_tiny;
    ASSERT_EQ(FE_UNDERFLOW | FE_INEXACT, std::fetestexcept(FE_UNDERFLOW | FE_INEXACT));
    tavrin::clear_flags(FE_UNDERFLOW);
    EXPECT_EQ(FE_INEXACT, std::fetestexcept(FE_UNDERFLOW | FE_INEXACT));
  }
  std::fesetenv(&saved);
}

// What flush-to-zero and denormals-are-zero change outside _cchsh: a
// subnormal argument of _redupi, and a _ctans whose Y = y*y is subnormal;
// a normal X and Y keep their bits.
struct FlushCase {
  double (*call)();
  double by_default, flushed;
  const char* why;
};

const FlushCase kFlushCases[] = {
    {[] { return _redupi(0x1p-1074); }, 0x1p-1074, 0.0, "a subnormal x reads as +0"},
    {[] { return _redupi(-0x1p-1030); }, -0x1p-1030, -0.0, "the sign stays"},
    {[] {
       return _ctans({0.0, 1e-160});
     },
     0x0.0000000000fdp-1022, 0.0, "Y = 4e-320 is subnormal: the sum Y/2 becomes 0"},
    {[] {
       return _ctans({1e-100, 1e-100});
     },
     0x1.87e92154ef7acp-663, 0x1.87e92154ef7acp-663, "X = Y = 4e-200 are normal: unchanged"},
};

TEST(FloatingPointEnvironment, FlushToZeroChangesOnlySubnormalResults) {
  if (!FlushToZero::active) GTEST_SKIP() << "no flush-to-zero control on this machine";
  for (const FlushCase& c : kFlushCases) {
    SCOPED_TRACE(c.why);
    EXPECT_SAME_BITS(c.by_default, c.call());
    double flushed;
    {
      const FlushToZero flush;
      flushed = c.call();
    }
    EXPECT_SAME_BITS(c.flushed, flushed);
  }
}

// The complex functions as a program linked with -ffast-math runs them: a
// part that is subnormal becomes 0, and so does one computed from a
// subnormal argument, even where it would be normal (tan near its pole at
// pi/2 with b = 1e-320: the imaginary part, sinh 2b over a denominator of
// about 1e-33, is 2.7e-288, and 2b reads as 0). The other parts keep their bits.
struct FunctionFlushCase {
  std::complex<double> (*f)(std::complex<double>);
  std::complex<double> z;
  bool real_becomes_zero, imag_becomes_zero;
  const char* why;
};

const FunctionFlushCase kFunctionFlushCases[] = {
    {tavrin_cexp, {-740.0, 0.0}, true, false, "e^-740 is subnormal"},
    {tavrin_ctan, {1.0, 360.0}, true, false, "2 sin 2 e^-720 is subnormal"},
    {tavrin_csinh, {1e-310, 1.0}, true, false, "sinh a cos 1 of a subnormal a"},
    {tavrin_ctan,
     {1.5707963267948966, 1e-320},
     false,
     true,
     "a subnormal b reads as 0 and takes a normal imaginary part with it"},
    {tavrin_ccos, {1.0, 2.0}, false, false, "no subnormal anywhere"},
    {tavrin_cexp, {-700.0, 1.0}, false, false, "e^-700 cos 1 and e^-700 sin 1 are normal"},
};

TEST(FloatingPointEnvironment, FlushToZeroInTheFunctionsZeroesWhatMeetsSubnormals) {
  if (!FlushToZero::active) GTEST_SKIP() << "no flush-to-zero control on this machine";
  for (const FunctionFlushCase& c : kFunctionFlushCases) {
    SCOPED_TRACE(c.why);
    const std::complex<double> by_default = c.f(c.z);
    std::complex<double> flushed;
    {
      const FlushToZero flush;
      flushed = c.f(c.z);
    }
    const double parts[2][2] = {{by_default.real(), flushed.real()},
                                {by_default.imag(), flushed.imag()}};
    const bool becomes_zero[2] = {c.real_becomes_zero, c.imag_becomes_zero};
    for (int i = 0; i < 2; ++i) {
      if (becomes_zero[i]) {
        EXPECT_NE(0.0, parts[i][0]) << "part " << i << " by default";
        EXPECT_SAME_BITS(0.0, parts[i][1]);
      } else {
        EXPECT_SAME_BITS(parts[i][0], parts[i][1]);
      }
    }
  }
}

}  // namespace
