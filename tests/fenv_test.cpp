// SPDX-License-Identifier: MIT
// The routines neither read nor change the floating-point environment: the
// rounding mode and the exception masks are as they were, and exception flags
// raised before a call are not cleared by it. Under flush-to-zero only the
// results that meet subnormals change.
#include <gtest/gtest.h>

#include <cfenv>
#include <complex>
#include <limits>

#include "support/bits.h"
#include "support/flush_to_zero.h"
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

}  // namespace
