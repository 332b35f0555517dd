// SPDX-License-Identifier: MIT
// A C caller (double _Complex) and a C++ caller (std::complex<double>) reach
// the same symbols and get the same bits.
#include "c_caller.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>

#include "support/bits.h"
#include "support/rng.h"
#include "tavrin_complex.h"
#include "tavrin_subr.h"

namespace {

TEST(CCaller, SameBitsAsCxx) {
  const double inf = std::numeric_limits<double>::infinity();
  const double special[] = {0.0,
                            -0.0,
                            0.25,
                            -0.5,
                            0.5000000000000001,
                            1.5707963267948966,
                            38.0,
                            710.0,
                            1e10,
                            inf,
                            -inf,
                            std::numeric_limits<double>::quiet_NaN()};
  SplitMix64 rng(3);
  for (int i = 0; i < 2000; ++i) {
    const double re = i < 144 ? special[i % 12] : rng.log_uniform(-20, 12);
    const double im = i < 144 ? special[i / 12] : rng.log_uniform(-20, 6);
    SCOPED_TRACE(describe(re) + " + i " + describe(im));
    EXPECT_SAME_BITS(_redupi(re), c_caller_redupi(re));
    EXPECT_SAME_BITS(_ctans({re, im}), c_caller_ctans(re, im));
    double c_cos = 0, c_sin = 0, cxx_cos = 0, cxx_sin = 0;
    c_caller_cchsh(re, &c_cos, &c_sin);
    _cchsh(re, &cxx_cos, &cxx_sin);
    EXPECT_SAME_BITS(cxx_cos, c_cos);
    EXPECT_SAME_BITS(cxx_sin, c_sin);
  }
}

// A C caller of the complex functions gets the bits a C++ caller gets: the
// argument and the result pass as double _Complex on one side and
// std::complex<double> on the other.
TEST(CCaller, ComplexFunctionsGiveTheSameBitsFromC) {
  std::complex<double> (*const functions[])(std::complex<double>) = {
      tavrin_ctan, tavrin_ctanh, tavrin_ccos, tavrin_ccosh, tavrin_csin, tavrin_csinh, tavrin_cexp};
  const double inf = std::numeric_limits<double>::infinity();
  const double parts[] = {
      -0.0, 0.75, -1.5707963267948966, 30.0, 720.0, -inf, std::numeric_limits<double>::quiet_NaN()};
  for (int which = 0; which < 7; ++which) {
    for (double re : parts) {
      for (double im : parts) {
        SCOPED_TRACE(std::to_string(which) + ": " + describe(re) + " + i " + describe(im));
        double c_parts[2] = {1.0, 1.0};
        c_caller_complex_function(which, re, im, c_parts);
        const std::complex<double> w = functions[which]({re, im});
        EXPECT_SAME_BITS(w.real(), c_parts[0]);
        EXPECT_SAME_BITS(w.imag(), c_parts[1]);
      }
    }
  }
}

// The header's C helper keeps each part exactly, where re + im * I would turn
// an infinite im into a NaN real part and a -0 real part into +0.
TEST(CCaller, ComplexHelperKeepsBothParts) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double re, im;
  } cases[] = {{-0.0, inf}, {1.5, -inf}, {-0.0, -0.0}, {nan, 0.25}, {0.25, nan}, {-inf, 5e-324}};
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.re) + " + i " + describe(c.im));
    double parts[2] = {1.0, 1.0};
    c_caller_complex_parts(c.re, c.im, parts);
    EXPECT_SAME_BITS(c.re, parts[0]);
    EXPECT_SAME_BITS(c.im, parts[1]);
  }
}

}  // namespace
