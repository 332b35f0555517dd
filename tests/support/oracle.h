// SPDX-License-Identifier: MIT
// Higher-precision references for the accuracy tests, in __float128
// arithmetic only (no quad library functions, so GCC and Clang both build
// them), and the error of a double result in units in the last place.
#ifndef TAVRIN_TESTS_ORACLE_H
#define TAVRIN_TESTS_ORACLE_H

#include <cmath>

using quad = __float128;

// pi as the unevaluated sum of three doubles, good to about 2^-160.
constexpr double kPiA = 0x1.921fb54442d18p+1;
constexpr double kPiB = 0x1.1a62633145c07p-53;
constexpr double kPiC = -0x1.f1976b7ed8fbcp-109;

inline quad quad_abs(quad v) { return v < 0 ? -v : v; }

// x - k*pi to about 2^-100 absolute for |k| < 2^40: k*kPiA is exact in quad.
inline quad minus_multiple_of_pi(double x, double k) {
  return (static_cast<quad>(x) - static_cast<quad>(k) * kPiA) - static_cast<quad>(k) * kPiB -
         static_cast<quad>(k) * kPiC;
}

// The multiple of pi that r = x - k*pi removed, recovered from the result.
inline double removed_multiple(double x, double r) {
  return std::nearbyint(
      static_cast<double>((static_cast<quad>(x) - r) / minus_multiple_of_pi(0.0, -1.0)));
}

// cosh y - cos x = sum_{m>=1} (Y^m - (-X)^m) / (2m)!, summed in quad until
// the terms no longer matter; X = x*x and Y = y*y are exact in quad.
inline quad cosh_minus_cos(double x, double y) {
  const quad xx = static_cast<quad>(x) * x;
  const quad yy = static_cast<quad>(y) * y;
  quad px = 1, py = 1, fact = 1, sum = 0;
  for (int m = 1; m < 400; ++m) {
    px *= -xx;
    py *= yy;
    fact *= static_cast<quad>(2 * m - 1) * (2 * m);
    sum += (py - px) / fact;
    // (py - px) is 0 for even m when X == Y: judge the size of the terms.
    if (m > 2 && (quad_abs(py) + quad_abs(px)) / fact <= quad_abs(sum) * static_cast<quad>(1e-36))
      break;
  }
  return sum;
}

// |got - exact| in units of the last place of a double in exact's binade.
inline double ulp_error(double got, quad exact) {
  if (std::isnan(got) || std::isinf(got)) return got == static_cast<double>(exact) ? 0.0 : INFINITY;
  double a = std::fabs(static_cast<double>(exact));
  if (std::isinf(a) || static_cast<quad>(a) > quad_abs(exact)) a = std::nextafter(a, 0.0);
  // The spacing above a; at the largest double, the same spacing below it.
  const double ulp = std::isinf(std::nextafter(a, INFINITY)) ? a - std::nextafter(a, 0.0)
                                                             : std::nextafter(a, INFINITY) - a;
  return static_cast<double>(quad_abs(static_cast<quad>(got) - exact) / ulp);
}

#endif  // TAVRIN_TESTS_ORACLE_H
