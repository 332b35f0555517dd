// SPDX-License-Identifier: MIT
// What the complex reports share: bit patterns, bitwise comparison (any NaN
// matches any NaN) and the error in ulp of a double against an MPFR value.
#ifndef TAVRIN_TOOLS_REPORT_SUPPORT_H
#define TAVRIN_TOOLS_REPORT_SUPPORT_H

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>

namespace report_support {

inline std::uint64_t bits_of(double x) {
  std::uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}
inline double from_bits(std::uint64_t u) {
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}
inline bool same_bits(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || bits_of(a) == bits_of(b);
}
inline bool same_bits(std::complex<double> a, std::complex<double> b) {
  return same_bits(a.real(), b.real()) && same_bits(a.imag(), b.imag());
}

// |got - exact| in ulps of the exact value's binade (that of 2^-1022 below
// it); infinite where got is not finite, or not 0 against an exact 0.
inline double ulp_error(double got, mpfr_t exact, mpfr_prec_t prec) {
  if (!std::isfinite(got)) return INFINITY;
  if (mpfr_zero_p(exact)) return got == 0.0 ? 0.0 : INFINITY;
  mpfr_t diff;
  mpfr_init2(diff, prec);
  mpfr_sub_d(diff, exact, got, MPFR_RNDN);
  mpfr_abs(diff, diff, MPFR_RNDN);
  const long e = std::max<long>(mpfr_get_exp(exact), -1021);
  mpfr_mul_2si(diff, diff, -(e - 53), MPFR_RNDN);
  const double u = mpfr_get_d(diff, MPFR_RNDN);
  mpfr_clear(diff);
  return u;
}

}  // namespace report_support

#endif  // TAVRIN_TOOLS_REPORT_SUPPORT_H
