// SPDX-License-Identifier: MIT
// The complex functions' contract beyond their values, on the scalar
// functions and on the batch forms of every instruction set this CPU runs:
// - symmetry bit for bit: f(conj z) = conj f(z) for all seven, tan, tanh,
//   sin, sinh odd, cos, cosh even (NaN results aside, whose signs are
//   unspecified);
// - floating-point flags: invalid exactly where a part is NaN from an
//   argument without one, overflow exactly where a finite argument gives an
//   infinite part, divide-by-zero never; the batch forms raise invalid,
//   overflow and divide-by-zero as the scalar function does over the
//   elements, whatever the lanes they compute and do not keep, and underflow
//   only where it does (SLEEF's vector exponential returns 0 for e^-1e10
//   without it, its scalar one with it);
// - the rounding modes: in each, the scalar and the batch forms give round
//   to nearest's bits.
// Over the library's layer and, as "sleef.", over SLEEF's.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <complex>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/bits.h"
#include "support/complex_functions.h"
#include "support/complex_inputs.h"
#include "support/dispatch_targets.h"
#include "support/fp_flags.h"

namespace {

using complex = std::complex<double>;
using complex_functions::describe;
using complex_functions::Function;
using complex_functions::kFunctions;
using complex_functions::Parity;
using complex_functions::same_bits;

// Inputs of every path and the special values, with ordinary arrays beside
// them.
std::vector<complex> inputs() { return complex_inputs::all_inputs(20000); }

bool has_nan(complex z) { return std::isnan(z.real()) || std::isnan(z.imag()); }
bool is_finite(complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }
bool has_inf(complex z) { return std::isinf(z.real()) || std::isinf(z.imag()); }

// ---- symmetry ---------------------------------------------------------------

// u = v bit for bit, a NaN part matching a NaN whatever its sign.
::testing::AssertionResult symmetric(const char* what, complex z, complex u, complex v) {
  if (same_bits(u, v)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << " at " << describe(z) << ": " << describe(u) << " against " << describe(v);
}

void expect_symmetric(const Function& f, const std::vector<complex>& z,
                      const std::vector<complex>& w, const std::vector<complex>& w_conj,
                      const std::vector<complex>& w_neg) {
  int failures = 0;
  for (size_t i = 0; i < z.size() && failures < 5; ++i) {
    const auto check = [&](::testing::AssertionResult r) {
      if (r) return;
      ++failures;
      ADD_FAILURE() << f.name << " " << r.message();
    };
    check(symmetric("f(conj z) = conj f(z)", z[i], w_conj[i], std::conj(w[i])));
    if (f.parity == Parity::kOdd) check(symmetric("f(-z) = -f(z)", z[i], w_neg[i], -w[i]));
    if (f.parity == Parity::kEven) check(symmetric("f(-z) = f(z)", z[i], w_neg[i], w[i]));
  }
}

TEST(ComplexContract, SymmetricBitForBit) {
  const std::vector<complex> z = inputs();
  std::vector<complex> z_conj(z.size()), z_neg(z.size());
  for (size_t i = 0; i < z.size(); ++i) {
    z_conj[i] = std::conj(z[i]);
    z_neg[i] = -z[i];
  }
  for (const Function& f : kFunctions) {
    std::vector<complex> w(z.size()), w_conj(z.size()), w_neg(z.size());
    for (size_t i = 0; i < z.size(); ++i) {
      w[i] = f.scalar(z[i]);
      w_conj[i] = f.scalar(z_conj[i]);
      w_neg[i] = f.scalar(z_neg[i]);
    }
    SCOPED_TRACE("scalar");
    expect_symmetric(f, z, w, w_conj, w_neg);
  }
  for_each_target([&] {
    for (const Function& f : kFunctions) {
      std::vector<complex> w(z.size()), w_conj(z.size()), w_neg(z.size());
      f.batch(z.size(), z.data(), w.data());
      f.batch(z.size(), z_conj.data(), w_conj.data());
      f.batch(z.size(), z_neg.data(), w_neg.data());
      SCOPED_TRACE("batch");
      expect_symmetric(f, z, w, w_conj, w_neg);
    }
  });
}

// ---- floating-point flags -----------------------------------------------------

using fp_flags::flag_names;
using fp_flags::flags_of;
using fp_flags::kWatched;

// Whether the batch form's flags are those of the scalar function over the
// same elements: underflow may be missing.
bool batch_flags_match(int scalar, int batch) {
  return (batch & ~FE_UNDERFLOW) == (scalar & ~FE_UNDERFLOW) && (batch & ~scalar) == 0;
}

// The scalar function's flags at each element.
std::vector<int> scalar_flags(const Function& f, const std::vector<complex>& z) {
  std::vector<int> flags(z.size());
  for (size_t i = 0; i < z.size(); ++i) {
    volatile double sink;
    flags[i] = flags_of([&] { sink = f.scalar(z[i]).real(); });
    (void)sink;
  }
  return flags;
}

TEST(ComplexContract, ScalarFlagsFollowTheValues) {
  const std::vector<complex> z = inputs();
  for (const Function& f : kFunctions) {
    const std::vector<int> flags = scalar_flags(f, z);
    int failures = 0;
    for (size_t i = 0; i < z.size() && failures < 5; ++i) {
      const complex w = f.scalar(z[i]);
      int expected = 0;
      if (has_nan(w) && !has_nan(z[i])) expected |= FE_INVALID;
      if (has_inf(w) && is_finite(z[i])) expected |= FE_OVERFLOW;
      const int got = flags[i] & (FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO);
      if (got != expected) {
        ++failures;
        ADD_FAILURE() << f.name << " at " << describe(z[i]) << " = " << describe(w) << " raised"
                      << flag_names(got) << ", expected" << flag_names(expected);
      }
    }
  }
}

// Ordinary arrays, whose lanes of other paths once raised flags: tan over
// 0, 1, 2; over eight copies of 1 + 1e308 i; each function over the unit
// square with a special value or a far argument among them. And an element
// with a NaN part beside ordinary and huge ones, whose result the search for
// the flags' witnesses tests: an ordered comparison of that NaN raised
// invalid, which the search took for the element's own (csin over the first
// raised it on AVX2, over the second on SSE4, where the scalar function
// raises underflow alone).
std::vector<std::vector<complex>> arrays() {
  const std::vector<complex> all = inputs();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::vector<complex>> v = {{0.0, 1.0, 2.0},
                                         std::vector<complex>(8, complex(1.0, 1e308)),
                                         all,
                                         {{2.0, -nan}, {-2.5, 0.5}},
                                         {{-0x1.5111605bf6ef4p+593, nan},
                                          {0x1.4401e7098c7bep+2, 0x1.5f4219a25607p+9},
                                          {0x1.b2fa722b6af3cp+741, -0x1.7503cb050eee2p-588}}};
  for (const complex& odd : complex_inputs::kPathInputs) {
    std::vector<complex> z(all.begin() + 1000, all.begin() + 1300);
    z[150] = odd;
    v.push_back(z);
  }
  return v;
}

TEST(ComplexContract, BatchFlagsAreTheScalarFunctionsFlags) {
  const std::vector<complex> z = inputs();
  const std::vector<std::vector<complex>> sets = arrays();
  for_each_target([&] {
    for (const Function& f : kFunctions) {
      // Each element last of 14, after 13 that raise no flag: on eight lanes
      // its vector holds the kernels' padding, on four or two it takes the
      // scalar path of a short tail.
      const std::vector<int> expected = scalar_flags(f, z);
      int failures = 0;
      std::vector<complex> a(14, complex(0.5, 0.25)), w(a.size());
      for (size_t i = 0; i < z.size() && failures < 5; ++i) {
        a.back() = z[i];
        const int got = flags_of([&] { f.batch(a.size(), a.data(), w.data()); });
        if (!batch_flags_match(expected[i], got)) {
          ++failures;
          ADD_FAILURE() << f.name << "_n at " << describe(z[i]) << " raised" << flag_names(got)
                        << ", the scalar function" << flag_names(expected[i]);
        }
      }
      // Whole arrays: the union of the elements' flags.
      for (const std::vector<complex>& a : sets) {
        int union_of = 0;
        for (int flags : scalar_flags(f, a)) union_of |= flags;
        std::vector<complex> w(a.size());
        const int got = flags_of([&] { f.batch(a.size(), a.data(), w.data()); });
        EXPECT_TRUE(batch_flags_match(union_of, got))
            << f.name << "_n over " << a.size() << " elements from " << describe(a[0]) << " raised"
            << flag_names(got) << ", the scalar function" << flag_names(union_of);
      }
    }
  });
}

// Underflow where the exact result underflows, and only there: a part that is
// exactly 0 because the argument's other part is 0 raises none, though the
// formula's factor (e^-2|b| in tan's real part 2 sin 2a e^-2|b|) underflows.
struct UnderflowCase {
  const char* function;
  complex z;
  bool underflows;
  const char* why;
};
const UnderflowCase kUnderflowCases[] = {
    {"ctan", {0.0, 1000.0}, false, "0 + i exactly; e^-2000 underflows"},
    {"ctan", {-0.0, -400.0}, false, "-0 - i; e^-400 twice, whose product underflows"},
    {"ctan", {0.0, 1e300}, false, "0 + i"},
    {"ctanh", {1000.0, 0.0}, false, "1 + 0i: tan(-0 + 1000i) rotated"},
    {"ctanh", {-800.0, -0.0}, false, "-1 - 0i"},
    {"ctan", {0.5, 400.0}, true, "2 sin 1 e^-800 + i: the real part underflows to 0"},
    {"ctanh", {400.0, 0.5}, true, "1 + i 2 sin 1 e^-800"},
    {"ctan", {1e-310, 30.0}, true, "the real part 2e-310 e^-60, subnormal"},
    {"cexp", {-800.0, 0.0}, true, "e^-800 + 0i: the real part underflows to 0"},
    {"cexp", {-710.0, 0.5}, true, "both parts subnormal"},
};

TEST(ComplexContract, UnderflowWhereTheExactResultUnderflows) {
  const auto function = [](const char* name) {
    for (const Function& f : kFunctions) {
      if (std::string(name) == f.name) return f;
    }
    throw std::invalid_argument(name);
  };
  for (const UnderflowCase& c : kUnderflowCases) {
    const Function f = function(c.function);
    SCOPED_TRACE(std::string(c.function) + " at " + describe(c.z) + ": " + c.why);
    volatile double sink;
    const int scalar = flags_of([&] { sink = f.scalar(c.z).real(); });
    (void)sink;
    EXPECT_EQ(c.underflows, (scalar & FE_UNDERFLOW) != 0) << "raised" << flag_names(scalar);
    // On whole vectors of every target (the batch forms may leave out an
    // underflow the scalar function raises, never add one).
    const std::vector<complex> z(16, c.z);
    std::vector<complex> w(z.size());
    for_each_target([&] {
      const int batch = flags_of([&] { f.batch(z.size(), z.data(), w.data()); });
      EXPECT_TRUE(batch_flags_match(scalar, batch)) << "the batch form raised" << flag_names(batch);
    });
  }
}

// Flags raised before a batch call stay raised, and none is raised by it
// over elements that raise none.
TEST(ComplexContract, BatchKeepsTheCallersFlags) {
  const std::vector<complex> z(100, complex(0.5, 0.25));
  std::vector<complex> w(z.size());
  for_each_target([&] {
    for (const Function& f : kFunctions) {
      std::feclearexcept(FE_ALL_EXCEPT);
      std::feraiseexcept(FE_INVALID | FE_DIVBYZERO);
      f.batch(z.size(), z.data(), w.data());
      EXPECT_EQ(flag_names(FE_INVALID | FE_DIVBYZERO), flag_names(std::fetestexcept(kWatched)))
          << f.name;
      std::feclearexcept(FE_ALL_EXCEPT);
    }
  });
}

// ---- rounding modes -----------------------------------------------------------

struct Mode {
  const char* name;
  int fe;
};
const Mode kDirected[] = {
    {"upward", FE_UPWARD}, {"downward", FE_DOWNWARD}, {"toward zero", FE_TOWARDZERO}};

// In every mode the functions compute in round to nearest: the scalar and
// the batch forms give round to nearest's bits, and the caller's mode is
// theirs again after the call.
TEST(ComplexContract, EveryRoundingModeGivesRoundToNearestsBits) {
  std::vector<complex> z = inputs();
  // Near the poles of tan and tanh, where a reduction rounded in the mode
  // once chose a neighbouring multiple.
  z.push_back({0x1.da6167d686d2bp+7, -0x1.d2afb7768144fp-673});
  z.push_back({-0x1.d2afb7768144fp-673, 0x1.da6167d686d2bp+7});
  for (const Function& f : kFunctions) {
    std::vector<complex> nearest(z.size());
    for (size_t i = 0; i < z.size(); ++i) nearest[i] = f.scalar(z[i]);
    const auto expect_nearest = [&](const std::vector<complex>& w, const char* form) {
      int failures = 0;
      for (size_t i = 0; i < z.size() && failures < 5; ++i) {
        if (same_bits(nearest[i], w[i])) continue;
        ++failures;
        ADD_FAILURE() << f.name << form << " at " << describe(z[i]) << ": " << describe(w[i])
                      << ", to nearest " << describe(nearest[i]);
      }
    };
    for (const Mode& mode : kDirected) {
      SCOPED_TRACE(mode.name);
      std::vector<complex> scalar(z.size());
      std::fesetround(mode.fe);
      for (size_t i = 0; i < z.size(); ++i) scalar[i] = f.scalar(z[i]);
      EXPECT_EQ(mode.fe, std::fegetround());
      std::fesetround(FE_TONEAREST);
      expect_nearest(scalar, "");
      for_each_target([&] {
        std::vector<complex> w(z.size());
        std::fesetround(mode.fe);
        f.batch(z.size(), z.data(), w.data());
        EXPECT_EQ(mode.fe, std::fegetround());
        std::fesetround(FE_TONEAREST);
        expect_nearest(w, "_n");
      });
    }
  }
}

}  // namespace
