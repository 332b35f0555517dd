// SPDX-License-Identifier: MIT
// A C caller (double _Complex) and a C++ caller (std::complex<double>) reach
// the same symbols and get the same bits.
#include "c_caller.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>

#include "support/bits.h"
#include "support/rng.h"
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

}  // namespace
