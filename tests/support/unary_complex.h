// SPDX-License-Identifier: MIT
// The checks that the functions of one complex argument with a complex
// result share (csqrt_test, clog_test): a table of cases with their exact
// bits and flags, in every rounding mode and on every dispatch target, alone,
// conjugated and as arrays; and the array form against the scalar function
// at every length from 0 to 40, in place too.
#ifndef TAVRIN_TESTS_UNARY_COMPLEX_H
#define TAVRIN_TESTS_UNARY_COMPLEX_H

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <complex>
#include <cstddef>
#include <string>
#include <vector>

#include "support/bits.h"
#include "support/dispatch_targets.h"
#include "support/layer_special_cases.h"
#include "support/rng.h"

namespace unary_complex {

using complex = std::complex<double>;
using layer_special_cases::kModes;
using layer_special_cases::Mode;

constexpr int kAllFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;

// f and its array form.
struct Function {
  complex (*one)(complex);
  void (*many)(size_t, const complex*, complex*);
};

struct Case {
  complex z;
  double re, im;
  int flags;
  const char* why;
};

inline complex scalar_in_mode(const Function& f, const Mode& mode, complex z, int& raised) {
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  const complex w = f.one(z);
  raised = std::fetestexcept(kAllFlags);
  std::fesetround(FE_TONEAREST);
  return w;
}

inline std::vector<complex> array_in_mode(const Function& f, const Mode& mode,
                                          const std::vector<complex>& z, int& raised) {
  std::vector<complex> w(z.size());
  std::fesetround(mode.fe);
  std::feclearexcept(FE_ALL_EXCEPT);
  f.many(z.size(), z.data(), w.data());
  raised = std::fetestexcept(kAllFlags);
  std::fesetround(FE_TONEAREST);
  return w;
}

inline std::string point(complex z) { return describe(z.real()) + " + i " + describe(z.imag()); }

inline bool same(complex a, complex b) {
  return same_bits(a.real(), b.real()) && same_bits(a.imag(), b.imag());
}

// f(z), checked against f(conj z) = conj f(z) bit for bit.
inline complex conj_checked(const Function& f, complex z) {
  const complex w = f.one(z);
  const complex v = f.one(std::conj(z));
  EXPECT_SAME_BITS(w.real(), v.real());
  EXPECT_SAME_BITS(-w.imag(), v.imag());
  return w;
}

// Each case alone (the scalar path) and conjugated (f(conj z) = conj f(z),
// the imaginary part's sign left open where the real part is NaN), as an
// array of 24 (whole vectors and a scalar tail), and every case at once (the
// union of the flags), in every mode on every target.
template <size_t N>
void check_cases(const Function& f, const Case (&cases)[N]) {
  for_each_target([&] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      std::vector<complex> all;
      int all_flags = 0;
      for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        int raised;
        const complex w = scalar_in_mode(f, mode, c.z, raised);
        EXPECT_SAME_BITS(c.re, w.real());
        EXPECT_SAME_BITS(c.im, w.imag());
        EXPECT_EQ(c.flags, raised);
        const complex v = scalar_in_mode(f, mode, std::conj(c.z), raised);
        EXPECT_SAME_BITS(c.re, v.real());
        if (!std::isnan(c.re)) {
          EXPECT_SAME_BITS(-c.im, v.imag());
        }
        EXPECT_EQ(c.flags, raised);
        const std::vector<complex> zs(24, c.z);
        for (const complex u : array_in_mode(f, mode, zs, raised)) {
          EXPECT_SAME_BITS(c.re, u.real());
          EXPECT_SAME_BITS(c.im, u.imag());
        }
        EXPECT_EQ(c.flags, raised);
        all.push_back(c.z);
        all_flags |= c.flags;
      }
      int raised;
      const std::vector<complex> w = array_in_mode(f, mode, all, raised);
      EXPECT_EQ(all_flags, raised);
      for (size_t i = 0; i < w.size(); ++i) {
        SCOPED_TRACE(cases[i].why);
        EXPECT_SAME_BITS(cases[i].re, w[i].real());
        EXPECT_SAME_BITS(cases[i].im, w[i].imag());
      }
    }
  });
}

// Random parts over the whole range (random bit patterns, NaNs and
// infinities among them), near the unit circle, of one magnitude, far apart,
// and on both sides of the negative real axis.
inline std::vector<complex> random_points() {
  SplitMix64 rng(0xC106);
  std::vector<complex> z;
  for (int i = 0; i < 30000; ++i) {
    if (i % 5 == 0) {
      z.emplace_back(from_bits(rng.next()), from_bits(rng.next()));
    } else if (i % 5 == 1) {
      z.emplace_back(rng.uniform(-4.0, 4.0), rng.uniform(-4.0, 4.0));
    } else if (i % 5 == 2) {
      const double t = rng.uniform(-4.0, 4.0);
      const double r = 1.0 + std::ldexp(rng.uniform(-1.0, 1.0), -static_cast<int>(rng.next() % 60));
      z.emplace_back(r * std::cos(t), r * std::sin(t));
    } else if (i % 5 == 3) {
      const int e = static_cast<int>(rng.next() % 2000) - 1000;
      z.emplace_back(std::ldexp(rng.uniform(-2.0, 2.0), e),
                     std::ldexp(rng.uniform(-2.0, 2.0), e - static_cast<int>(rng.next() % 64)));
      if (rng.next() & 1) z.back() = {z.back().imag(), z.back().real()};
    } else {
      z.emplace_back(-rng.log_uniform(-30, 30) * (rng.next() & 1 ? 1 : -1),
                     std::ldexp(rng.uniform(-1.0, 1.0), -static_cast<int>(rng.next() % 1100)));
    }
  }
  return z;
}

// The array form gives the scalar function's bits (on the CPU's best target,
// in round to nearest) on every target, in every mode, at every length from
// 0 to 40 from a misaligned start, in place, and over the whole set.
inline void check_array_matches_scalar(const Function& f, const std::vector<complex>& z) {
  std::vector<complex> expected(z.size());
  for (size_t i = 0; i < z.size(); ++i) expected[i] = f.one(z[i]);
  for_each_target([&] {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(mode.name);
      int raised;
      const std::vector<complex> got = array_in_mode(f, mode, z, raised);
      int reported = 0;
      for (size_t i = 0; i < z.size() && reported < 5; ++i) {
        if (same(expected[i], got[i])) continue;
        ++reported;
        ADD_FAILURE() << "at " << point(z[i]) << ": " << point(got[i])
                      << ", the scalar function gives " << point(expected[i]);
      }
    }
    const complex marker(-1.0, -1.0);
    for (size_t n = 0; n <= 40; ++n) {
      std::vector<complex> w(n + 1, marker);
      f.many(n, z.data() + 1, w.data());
      for (size_t i = 0; i < n; ++i) EXPECT_TRUE(same(expected[i + 1], w[i])) << "n = " << n;
      EXPECT_TRUE(same(marker, w[n])) << "wrote past n = " << n;
      std::vector<complex> in_place(z.begin() + 1, z.begin() + 1 + static_cast<long>(n));
      f.many(n, in_place.data(), in_place.data());
      for (size_t i = 0; i < n; ++i) {
        EXPECT_TRUE(same(expected[i + 1], in_place[i])) << "in place, n = " << n;
      }
    }
  });
}

}  // namespace unary_complex

#endif  // TAVRIN_TESTS_UNARY_COMPLEX_H
