// SPDX-License-Identifier: MIT
// The error of a double result in ulp of an exact value recorded as its
// correct rounding and the rest (ref + rest, from MPFR), for the tests'
// tables of hard arguments.
#ifndef TAVRIN_TESTS_REFERENCE_ULP_H
#define TAVRIN_TESTS_REFERENCE_ULP_H

#include <cmath>

// |got - exact| in ulp of the exact value (ref - got is exact for got
// within a few ulp of ref).
inline double ulp_error(double got, double ref, double rest) {
  double ulp = std::ldexp(1.0, std::ilogb(ref) - 52);
  // A power of two with the exact value below it in magnitude: the binade
  // below's ulp.
  if (std::ldexp(1.0, std::ilogb(ref)) == std::fabs(ref) && rest != 0 &&
      std::signbit(rest) != std::signbit(ref))
    ulp /= 2;
  return std::fabs((ref - got) + rest) / ulp;
}

#endif  // TAVRIN_TESTS_REFERENCE_ULP_H
