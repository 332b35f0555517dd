// SPDX-License-Identifier: MIT
// Inputs of every path of the seven complex functions, for the tests of
// their batch forms: representatives of each path, the special values of
// the annex, and random inputs from each region in a fixed order.
#ifndef TAVRIN_TESTS_COMPLEX_INPUTS_H
#define TAVRIN_TESTS_COMPLEX_INPUTS_H

#include <cmath>
#include <complex>
#include <iterator>
#include <limits>
#include <vector>

#include "support/rng.h"

namespace complex_inputs {

using complex = std::complex<double>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kPi = 0x1.921fb54442d18p+1;

// Representatives of each path of the seven functions. Through the rotations
// by i (cos, sin, tanh) a part plays the other part's role, so each value
// appears as either part.
inline const complex kPathInputs[] = {
    {0.75, 0.9},                     // unit square: both pairs from the layer
    {0.25, 0.2},                     // |2b| <= 0.5: _cchsh's _cosh and _sinh
    {1.5707963267948966, 1e-9},      // near a pole of tan: the series
    {-1.5707963267948966, -1e-300},  // the series, tiny imaginary part
    {7.853981633974483, 0.0},        // near 5 pi / 2, b = 0
    {1e10 + 0.5, 1e-12},             // far |a|, the denominator cancels
    {0x1p27, 0.25},                  // far |a| beyond 2^26
    {0x1.fffffffffffffp1022, 0.5},   // |a| >= 2^1022: sin a and cos a
    {2.0, 20.5},                     // tanh 2b saturated
    {-3.0, 400.0},                   // beyond 354: e^-|b| twice
    {1.0, -600.0},                   // the real part subnormal or zero
    {1e-300, 1e-310},                // tiny parts: linear pairs
    {0x1p-28, -0x1p-29},             // just inside the linear range
    {0x1p-27, 0x1p-27},              // its boundary
    {709.5, 1.0},                    // |x| > 709: e^x as E 2^k
    {-709.5, 2.0},                   // the same, x < 0
    {-740.0, 0.5},                   // below -708: e^x subnormal
    {1000.0, 1e-300},                // overflow but for a tiny factor
    {-800.0, 3.0},                   // clamped low
    {2000.0, 0.0},                   // clamped high, sin y = 0
    {709.0, -1.0},                   // the last argument of the main path
    {-708.0, 1.0},                   // the first one
    {0.5, 0.5},                      // _cchsh's boundary
    {20.0, -20.0},                   // the saturation boundary
    {354.0, 354.0000000000001},      // the boundary of the twice rule
    {1e300, 1e300},                  // huge both
    {kMax, -kMax},                   // the largest
};

// The special values of the annex: every infinite and NaN combination with
// zeros, finite values and each other.
inline std::vector<complex> special_inputs() {
  const double parts[] = {0.0, -0.0, 1.0, -2.5, 0x1p-1074, 1e300, kInf, -kInf, kNaN, -kNaN};
  std::vector<complex> v;
  for (double a : parts) {
    for (double b : parts) {
      if (!std::isfinite(a) || !std::isfinite(b)) v.push_back({a, b});
    }
  }
  return v;
}

// Inputs of every path: the representatives, the special values, then
// `random` inputs from the regions in turn, in a fixed order.
inline std::vector<complex> all_inputs(int random = 60000) {
  std::vector<complex> v(std::begin(kPathInputs), std::end(kPathInputs));
  for (const complex& z : special_inputs()) v.push_back(z);
  SplitMix64 rng(17);
  const auto sign = [&](double x) { return (rng.next() & 1) ? -x : x; };
  for (int i = 0; i < random; ++i) {
    double a = 0.0, b = 0.0;
    switch (i % 10) {
      case 0:  // the unit square
        a = rng.uniform(-1.0, 1.0);
        b = rng.uniform(-1.0, 1.0);
        break;
      case 1: {  // near the poles
        const double k = static_cast<double>(rng.next() % 2001) - 1000.0;
        a = (k + 0.5) * kPi + sign(std::ldexp(rng.unit(), -static_cast<int>(rng.next() % 50)));
        b = sign(std::ldexp(rng.unit(), -static_cast<int>(rng.next() % 60)));
        break;
      }
      case 2:  // 1 <= |b| <= 400
        a = rng.uniform(-10.0, 10.0);
        b = sign(rng.uniform(1.0, 400.0));
        break;
      case 3:  // |b| beyond 354
        a = rng.uniform(-10.0, 10.0);
        b = sign(rng.uniform(354.0, 1500.0));
        break;
      case 4:  // |x| around and beyond 709
        a = sign(rng.uniform(690.0, 1500.0));
        b = rng.uniform(-10.0, 10.0);
        break;
      case 5:  // far |a|
        a = rng.log_uniform(20, 1023);
        b = rng.log_uniform(-60, 4);
        break;
      case 6:  // tiny parts
        a = rng.log_uniform(-1074, -20);
        b = rng.log_uniform(-1074, -20);
        break;
      case 7:  // any magnitude
        a = rng.log_uniform(-1074, 1023);
        b = rng.log_uniform(-1074, 1023);
        break;
      case 8:  // large arguments of sin and cos
        a = rng.log_uniform(-10, 10);
        b = rng.log_uniform(20, 1023);
        break;
      default:  // |2b| <= 0.5 beside larger ones
        a = rng.uniform(-3.0, 3.0);
        b = rng.uniform(-0.3, 0.3);
        break;
    }
    v.push_back({a, b});
  }
  return v;
}

}  // namespace complex_inputs

#endif  // TAVRIN_TESTS_COMPLEX_INPUTS_H
