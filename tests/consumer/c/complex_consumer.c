/* SPDX-License-Identifier: MIT */
/* A C program built against the complex functions: tavrin_complex with
 * pkg-config or tavrin::complex with CMake. The values checked need no math
 * library bits: tan z = z for tiny parts, and exact special values. */
#include <complex.h>
#include <math.h>
#include <tavrin_complex.h>

#include "../known_values.h"

int main(void) {
  const double _Complex tiny = tavrin_subr_complex(1e-310, -1e-310);
  const double _Complex t = tavrin_ctan(tiny);
  const double _Complex e = tavrin_cexp(tavrin_subr_complex(-0.0, 0.0));
  const double _Complex h = tavrin_ctanh(tavrin_subr_complex(INFINITY, 1.0));
  int failures = 0;
  failures += check_bits("tavrin_ctan(tiny) real", creal(t), TINY_1E_310);
  failures += check_bits("tavrin_ctan(tiny) imag", cimag(t), NEG_TINY_1E_310);
  failures += check_bits("tavrin_cexp(-0 + i0) real", creal(e), ONE);
  failures += check_bits("tavrin_ctanh(inf + i) real", creal(h), ONE);
  return failures != 0;
}
