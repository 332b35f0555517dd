// SPDX-License-Identifier: MIT
// tan at the boundaries of its paths, over the own layer: recorded bits,
// scalar and batch (every target), and tanh through tanh(b - ia) = v - iu
// for u + iv = tan(a + ib). A fault of an ulp or two at a boundary (a < for
// a <=, a bound off by one double) passes a tolerance against MPC; the bits
// catch it. The rows, each within 1.8 ulp of MPC's tan, are what
// accuracy_report --tan-boundaries prints, which finds them by search.
#include <gtest/gtest.h>

#include <complex>
#include <vector>

#include "support/bits.h"
#include "support/complex_functions.h"
#include "support/dispatch_targets.h"

namespace {

using complex = std::complex<double>;
using complex_functions::describe;
using complex_functions::same_bits;

struct Row {
  complex z, tan;
};

// clang-format off
const Row kRows[] = {
    // |2b| = 2^-5 near a pole (the pole pre-filter's bound), either sign, and just beyond
    {{0x1.92613e7b8e982p+0, 0x1p-6}, {-0x1.050da57614f7bp+2, 0x1.fdf3fc52a3f05p+5}},
    {{0x1.92613e7b8e982p+0, -0x1p-6}, {-0x1.050da57614f7bp+2, -0x1.fdf3fc52a3f05p+5}},
    {{0x1.92613e7b8e982p+0, 0x1.0000000000001p-6}, {-0x1.050da57614f78p+2, 0x1.fdf3fc52a3f03p+5}},
    // |a| = 2^1022, where the batch forms' main path ends, and the double below
    {{0x1p+1022, 0x1p-1}, {0x1.9248c0a2ba1ddp-1, 0x1.a3c456bd0189dp+0}},
    {{-0x1p+1022, -0x1.4p+4}, {-0x1.610d0b1e5327dp-58, -0x1p+0}},
    {{0x1.fffffffffffffp+1021, 0x1p-1}, {0x1.4b452852534fdp-1, 0x1.854f6dd6b466ap-1}},
    // the three doubles up to 2^26 whose reduced 2|a| is exactly +-2^-5 (the pole path's bound)
    {{0x1.6c8cbc45dc8dep+5, 0x1.0624dd2f1a9fcp-10}, {-0x1.fddea6fd4e78fp+5, 0x1.051891a9f776fp+2}},
    {{0x1.6c4cbc45dc8dep+5, 0x1.0624dd2f1a9fcp-10}, {0x1.fddea6fd4e79p+5, 0x1.051891a9f777p+2}},
    {{0x1.b951f14f2eba5p+23, 0x1.0624dd2f1a9fcp-10}, {0x1.fddea6fd4e78ep+5, 0x1.051891a9f776ep+2}},
    // at pi/2, the last b where cos 2a + cosh 2b cancels (below 1) and the first where it does not
    {{0x1.921fb54442d18p+0, 0x1.5124271980434p-1}, {0x1.1a62633145c08p-53, 0x1.bb67ae8584caap+0}},
    {{0x1.921fb54442d18p+0, 0x1.5124271980435p-1}, {0x1.1a62633145c07p-53, 0x1.bb67ae8584cabp+0}},
    // cos 2a + cosh 2b rounds to exactly 1 with cos 2a < -1/2
    {{0x1.3333333333333p+0, 0x1.26656cf4a7858p-1}, {0x1.59d64f5c3d19bp-1, 0x1.6bb66b2f788a7p+0}},
    {{0x1p+0, 0x1.c4407388044eap-2}, {0x1.d18f6ead1b446p-1, 0x1.00b30eb0d1703p+0}},
    {{0x1p+1, 0x1.16ba99c38fc9bp-1}, {-0x1.837b9dddc1eaep-1, 0x1.51281ca31359dp+0}},
};
// clang-format on

// tanh(b - ia) = v - iu for u + iv = tan(a + ib).
complex tanh_argument(const Row& r) { return {r.z.imag(), -r.z.real()}; }
complex tanh_value(const Row& r) { return {r.tan.imag(), -r.tan.real()}; }

void expect_rows(const char* name, complex (*arg)(const Row&), complex (*value)(const Row&),
                 const std::vector<complex>& got) {
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(same_bits(value(kRows[i]), got[i]))
        << name << " at " << describe(arg(kRows[i])) << ": " << describe(got[i]) << ", recorded "
        << describe(value(kRows[i]));
  }
}

TEST(ComplexBoundaries, TanAndTanhKeepTheirBits) {
  const auto tan_arg = [](const Row& r) { return r.z; };
  const auto tan_value = [](const Row& r) { return r.tan; };
  std::vector<complex> z, zh;
  for (const Row& r : kRows) {
    z.push_back(tan_arg(r));
    zh.push_back(tanh_argument(r));
  }
  std::vector<complex> w(z.size()), wh(z.size());
  for (size_t i = 0; i < z.size(); ++i) {
    w[i] = tavrin_ctan(z[i]);
    wh[i] = tavrin_ctanh(zh[i]);
  }
  expect_rows("ctan", tan_arg, tan_value, w);
  expect_rows("ctanh", tanh_argument, tanh_value, wh);
  for_each_target([&] {
    tavrin_ctan_n(z.size(), z.data(), w.data());
    tavrin_ctanh_n(zh.size(), zh.data(), wh.data());
    expect_rows("ctan_n", tan_arg, tan_value, w);
    expect_rows("ctanh_n", tanh_argument, tanh_value, wh);
    // Each alone, among the padding of a vector.
    for (size_t i = 0; i < z.size(); ++i) {
      complex one;
      tavrin_ctan_n(1, &z[i], &one);
      EXPECT_TRUE(same_bits(kRows[i].tan, one)) << "alone at " << describe(z[i]);
    }
  });
}

}  // namespace
