// SPDX-License-Identifier: MIT
// A C++ program built against the installed library with find_package (or
// with the source tree through add_subdirectory).
#include <tavrin_subr.h>

#include <complex>

#include "../known_values.h"

int main() {
  double c = 0, s = 0;
  // The result, about 1.117e308, is finite although e^710, twice that, is beyond the largest
  // double.
  _cchsh(710.0, &c, &s);
  // Each mismatch adds 1 without stopping, so every check prints its line before main returns 1.
  int failures = 0;
  failures += check_bits("_redupi(100)", _redupi(100.0), REDUPI_100);
  failures +=
      check_bits("_ctans(0.25 + 0.25i)", _ctans(std::complex<double>(0.25, 0.25)), CTANS_QUARTER);
  failures += check_bits("_cchsh(710) cosh", c, CCHSH_710);
  // Sinh shares the constant of cosh because they differ by e^-710, far below their last bit.
  failures += check_bits("_cchsh(710) sinh", s, CCHSH_710);
  const double x[] = {100.0, 710.0};
  const std::complex<double> z(0.25, 0.25);
  double r = 0, d = 0, cn = 0, sn = 0;
  _redupi_n(1, x, &r);
  _ctans_n(1, &z, &d);
  // With a count of 1, x + 1 hands over just the 710.0.
  _cchsh_n(1, x + 1, &cn, &sn);
  failures += check_bits("_redupi_n(100)", r, REDUPI_100);
  failures += check_bits("_ctans_n(0.25 + 0.25i)", d, CTANS_QUARTER);
  failures += check_bits("_cchsh_n(710) cosh", cn, CCHSH_710);
  failures += check_bits("_cchsh_n(710) sinh", sn, CCHSH_710);
  return failures != 0;
}
