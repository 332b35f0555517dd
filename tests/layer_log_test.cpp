// SPDX-License-Identifier: MIT
// The own layer's _log and _log1p and their array forms: C's Annex F
// special values and the edges of each path with the exact flags they call
// for, in every rounding mode and on every dispatch target, alone and as one
// array; the arrays' bits against the scalar functions' on random arguments
// of every magnitude; every length of a tail, in place.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

#include "mathlib.h"
#include "own_arrays.h"
#include "support/bits.h"
#include "support/dispatch_targets.h"
#include "support/layer_special_cases.h"
#include "support/rng.h"

namespace {

using layer_special_cases::kInf;
using layer_special_cases::kMax;
using layer_special_cases::kModes;
using layer_special_cases::kNaN;
using layer_special_cases::kTiny;
using layer_special_cases::Mode;

constexpr int kFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;

struct Function {
  const char* name;
  double (*scalar)(double);
  void (*array)(size_t, const double*, double*);
};
const Function kLog = {"log", _log, tavrin_layer_log_n};
const Function kLog1p = {"log1p", _log1p, tavrin_layer_log1p_n};

struct LogCase {
  const Function& f;
  double x;
  double expected;  // correctly rounded (mpmath), the sign of zero included
  int flags;        // of kFlags: exactly these, in every mode
  const char* why;
};

const LogCase kCases[] = {
    // C17 F.10.3.7.
    {kLog, 0.0, -kInf, FE_DIVBYZERO, "log(+0) = -inf, a pole"},
    {kLog, -0.0, -kInf, FE_DIVBYZERO, "log(-0) = -inf, a pole"},
    {kLog, 1.0, 0.0, 0, "log(1) = +0"},
    {kLog, -1.0, kNaN, FE_INVALID, "log of a negative number"},
    {kLog, -kTiny, kNaN, FE_INVALID, "log of a negative subnormal"},
    {kLog, -kInf, kNaN, FE_INVALID, "log(-inf)"},
    {kLog, kInf, kInf, 0, "log(+inf) = +inf"},
    {kLog, kNaN, kNaN, 0, "a quiet NaN, quietly"},
    // The ends of the range, the subnormals' scaling.
    {kLog, kTiny, -0x1.74385446d71c3p+9, 0, "the smallest subnormal"},
    {kLog, 0x1p-1022, -0x1.6232bdd7abcd2p+9, 0, "the smallest normal"},
    {kLog, kMax, 0x1.62e42fefa39efp+9, 0, "the largest double, k = 1024"},
    // Either side of 1 (c = 1, r = x - 1 exact) and of sqrt(2)/2, where k
    // changes; the table.
    {kLog, 0x1.fffffffffffffp-1, -0x1p-53, 0, "the double below 1"},
    {kLog, 0x1.0000000000001p+0, 0x1.fffffffffffffp-53, 0, "the double above 1"},
    {kLog, 0x1.6a09e667f3bccp-1, -0x1.62e42fefa39f1p-2, 0, "below sqrt(2)/2: k = -1"},
    {kLog, 0x1.6a09e667f3bcdp-1, -0x1.62e42fefa39eep-2, 0, "sqrt(2)/2 rounded: k = 0"},
    {kLog, 2.0, 0x1.62e42fefa39efp-1, 0, "log 2"},
    {kLog, 10.0, 0x1.26bb1bbb55516p+1, 0, "log 10"},
    // C17 F.10.3.9.
    {kLog1p, -1.0, -kInf, FE_DIVBYZERO, "log1p(-1) = -inf, a pole"},
    {kLog1p, -2.0, kNaN, FE_INVALID, "log1p below -1"},
    {kLog1p, -kInf, kNaN, FE_INVALID, "log1p(-inf)"},
    {kLog1p, 0.0, 0.0, 0, "log1p(+0) = +0"},
    {kLog1p, -0.0, -0.0, 0, "log1p(-0) = -0"},
    {kLog1p, kInf, kInf, 0, "log1p(+inf) = +inf"},
    {kLog1p, kNaN, kNaN, 0, "a quiet NaN, quietly"},
    // The linear range |x| < 2^-54, subnormals without a flag; the series
    // to 2^-10 and the first doubles beyond it; 1 + x inexact.
    {kLog1p, kTiny, kTiny, 0, "a subnormal: x itself, no underflow"},
    {kLog1p, -kTiny, -kTiny, 0, "a negative subnormal"},
    {kLog1p, 0x1.fffffffffffffp-55, 0x1.fffffffffffffp-55, 0, "the last linear argument"},
    {kLog1p, 0x1p-54, 0x1p-54, 0, "the first of the series"},
    {kLog1p, -0x1p-54, -0x1p-54, 0, "the first negative of the series"},
    {kLog1p, 0x1.fffffffffffffp-11, 0x1.ffc00aa8ab10fp-11, 0, "the last of the series"},
    {kLog1p, 0x1p-10, 0x1.ffc00aa8ab110p-11, 0, "the first through 1 + x"},
    {kLog1p, -0x1p-10, -0x1.0020055655889p-10, 0, "the first negative through 1 + x"},
    {kLog1p, -0x1.fffffffffffffp-1, -0x1.25e4f7b2737fap+5, 0, "1 + x = 2^-53"},
    {kLog1p, -0.5, -0x1.62e42fefa39efp-1, 0, "1 + x = 1/2"},
    {kLog1p, 1.0, 0x1.62e42fefa39efp-1, 0, "log 2"},
    {kLog1p, kMax, 0x1.62e42fefa39efp+9, 0, "1 + x rounds to x, its error e = 1"},
};

double scalar_in_mode(const Function& f, const Mode& mode, double x, int& raised) {
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  const volatile double vx = x;
  const volatile double r = f.scalar(vx);
  raised = std::fetestexcept(kFlags);
  std::fesetround(FE_TONEAREST);
  return r;
}

std::vector<double> array_in_mode(const Function& f, const Mode& mode, const std::vector<double>& x,
                                  int& raised) {
  std::vector<double> r(x.size());
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  f.array(x.size(), x.data(), r.data());
  raised = std::fetestexcept(kFlags);
  std::fesetround(FE_TONEAREST);
  return r;
}

TEST(LayerLog, SpecialValuesAndEdgesWithTheirFlagsInEveryModeOnEveryTarget) {
  for_each_target([] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      for (const Function* f : {&kLog, &kLog1p}) {
        std::vector<double> xs, expected;
        int all_flags = 0;
        for (const LogCase& c : kCases) {
          if (&c.f != f) continue;
          SCOPED_TRACE(c.why);
          int raised;
          EXPECT_SAME_BITS(c.expected, scalar_in_mode(*f, mode, c.x, raised)) << f->name;
          EXPECT_EQ(c.flags, raised) << f->name;
          // Alone, beside the padding of the last vector.
          const std::vector<double> one = array_in_mode(*f, mode, {c.x}, raised);
          EXPECT_SAME_BITS(c.expected, one[0]) << f->name;
          EXPECT_EQ(c.flags, raised) << f->name;
          xs.push_back(c.x);
          expected.push_back(c.expected);
          all_flags |= c.flags;
        }
        // As one array: the union of the flags, each lane its own value.
        int raised;
        const std::vector<double> r = array_in_mode(*f, mode, xs, raised);
        EXPECT_EQ(all_flags, raised) << f->name;
        for (size_t i = 0; i < r.size(); ++i)
          EXPECT_SAME_BITS(expected[i], r[i]) << f->name << "(" << describe(xs[i]) << ")";
      }
    }
  });
}

// Flags raised before the calls stay raised; an array of NaNs and ordinary
// arguments raises nothing of its own.
TEST(LayerLog, KeepsTheCallersFlags) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_OVERFLOW | FE_UNDERFLOW);
  const double x[5] = {kNaN, 2.0, kNaN, 0.5, 1.0};
  double a[5], b[5];
  tavrin_layer_log_n(5, x, a);
  tavrin_layer_log1p_n(5, x, b);
  const volatile double r = _log(1.0) + _log1p(0.0);
  EXPECT_EQ(FE_OVERFLOW | FE_UNDERFLOW, std::fetestexcept(kFlags));
  EXPECT_SAME_BITS(0.0, r);
  EXPECT_SAME_BITS(0x1.62e42fefa39efp-1, a[1]);
  EXPECT_SAME_BITS(0x1.62e42fefa39efp-1, b[4]);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// Random arguments: uniform exponents over the whole range, near 1, near
// -1, small, and random bit patterns (negatives, NaNs and infinities among
// them).
std::vector<double> random_arguments() {
  SplitMix64 rng(0x6C6F67);
  std::vector<double> xs;
  for (int i = 0; i < 60000; ++i) {
    const int kind = i % 5;
    double x;
    if (kind == 0) {
      x = std::ldexp(rng.uniform(1.0, 2.0), static_cast<int>(rng.next() % 2098) - 1075);
    } else if (kind == 1) {
      x = 1.0 + rng.uniform(-1.0, 1.0) * std::ldexp(1.0, -static_cast<int>(rng.next() % 60));
    } else if (kind == 2) {
      x = -1.0 + std::ldexp(rng.uniform(1.0, 2.0), -static_cast<int>(rng.next() % 54));
    } else if (kind == 3) {
      x = rng.uniform(-1.0, 1.0) * std::ldexp(1.0, -static_cast<int>(rng.next() % 70));
    } else {
      x = from_bits(rng.next());
    }
    xs.push_back(x);
  }
  return xs;
}

// The array forms give the scalar functions' bits on every target (the
// scalar functions on the CPU's best), in every mode.
TEST(LayerLog, ArraysMatchTheScalarFunctionsInEveryModeOnEveryTarget) {
  const std::vector<double> xs = random_arguments();
  for (const Function* f : {&kLog, &kLog1p}) {
    std::vector<double> expected(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) expected[i] = f->scalar(xs[i]);
    for_each_target([&] {
      for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        int raised;
        const std::vector<double> got = array_in_mode(*f, mode, xs, raised);
        int reported = 0;
        for (size_t i = 0; i < xs.size() && reported < 5; ++i) {
          int scalar_raised;
          const double s = scalar_in_mode(*f, mode, xs[i], scalar_raised);
          if (same_bits(expected[i], got[i]) && same_bits(expected[i], s)) continue;
          ++reported;
          ADD_FAILURE() << f->name << "(" << describe(xs[i]) << "): array " << describe(got[i])
                        << ", scalar " << describe(s)
                        << ", the best target's scalar in round to nearest "
                        << describe(expected[i]);
        }
      }
    });
  }
}

// Every length 0..20 from a misaligned start, in place: the tails through
// the padded copy.
TEST(LayerLog, EveryLengthInPlace) {
  const std::vector<double> xs = random_arguments();
  for_each_target([&] {
    for (const Function* f : {&kLog, &kLog1p}) {
      for (size_t n = 0; n <= 20; ++n) {
        std::vector<double> x(xs.begin() + 1, xs.begin() + 1 + static_cast<long>(n));
        std::vector<double> expected(n);
        for (size_t i = 0; i < n; ++i) expected[i] = f->scalar(x[i]);
        f->array(n, x.data(), x.data());
        for (size_t i = 0; i < n; ++i)
          EXPECT_SAME_BITS(expected[i], x[i]) << f->name << ", n = " << n;
      }
    }
  });
}

}  // namespace
