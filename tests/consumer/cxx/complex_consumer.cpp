// SPDX-License-Identifier: MIT
// A C++ program built against the complex functions with find_package and
// tavrin::complex: std::complex<double> in and out.
#include <tavrin_complex.h>

#include <complex>
#include <limits>

#include "../known_values.h"

int main() {
  const std::complex<double> t = tavrin_ctan({1e-310, -1e-310});
  const std::complex<double> e = tavrin_cexp({-0.0, 0.0});
  const std::complex<double> h = tavrin_ctanh({std::numeric_limits<double>::infinity(), 1.0});
  int failures = 0;
  failures += check_bits("tavrin_ctan(tiny) real", t.real(), TINY_1E_310);
  failures += check_bits("tavrin_ctan(tiny) imag", t.imag(), NEG_TINY_1E_310);
  failures += check_bits("tavrin_cexp(-0 + i0) real", e.real(), ONE);
  failures += check_bits("tavrin_ctanh(inf + i) real", h.real(), ONE);
  return failures != 0;
}
