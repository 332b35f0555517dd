/* SPDX-License-Identifier: MIT */
/* A C program built against the library: with pkg-config, Meson or CMake,
 * installed, embedded or compiled from the sources directly. */
#include <tavrin_subr.h>

#include "../known_values.h"

int main(void) {
  const double _Complex z = tavrin_subr_complex(0.25, 0.25);
  double c, s, x = 100.0, r, d, x710 = 710.0, cn, sn;
  int failures = 0;
  _cchsh(710.0, &c, &s);
  failures += check_bits("_redupi(100)", _redupi(100.0), REDUPI_100);
  failures += check_bits("_ctans(0.25 + 0.25i)", _ctans(z), CTANS_QUARTER);
  failures += check_bits("_cchsh(710) cosh", c, CCHSH_710);
  failures += check_bits("_cchsh(710) sinh", s, CCHSH_710);
  _redupi_n(1, &x, &r);
  _ctans_n(1, &z, &d);
  _cchsh_n(1, &x710, &cn, &sn);
  failures += check_bits("_redupi_n(100)", r, REDUPI_100);
  failures += check_bits("_ctans_n(0.25 + 0.25i)", d, CTANS_QUARTER);
  failures += check_bits("_cchsh_n(710) cosh", cn, CCHSH_710);
  failures += check_bits("_cchsh_n(710) sinh", sn, CCHSH_710);
  return failures != 0;
}
