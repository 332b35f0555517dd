/* SPDX-License-Identifier: MIT */
/*
 * The denominator of tan(a + ib) = (sin 2a + i sinh 2b) / (cos 2a + cosh 2b)
 * near the pole at a = pi/2, b = 0, the way a complex tangent would form it.
 *
 * Directly, cos 2a is close to -1 and cosh 2b close to +1: the sum cancels and
 * loses about two digits for every digit the argument comes closer to the
 * pole, all of them by a distance of 1e-8. _ctans sums the series of the same
 * quantity after removing the multiple of pi from 2a, and keeps full
 * precision. The last column is 2 sin^2(eps) + 2 sinh^2(b), the same quantity
 * written with eps = a - pi/2 formed to double-double accuracy.
 *
 * Then tan z itself from tavrin_ctan, which takes its denominator from _ctans
 * there: both parts grow as 1/(2d) towards the pole, each to full precision
 * for the double a nearest pi/2 + d.
 */
#include <math.h>
#include <stdio.h>

#include "tavrin_complex.h"
#include "tavrin_subr.h"

/* The double nearest pi/2 and the rest of pi/2 beyond it. */
static const double half_pi_hi = 0x1.921fb54442d18p+0;  /* 0x3FF921FB54442D18 */
static const double half_pi_lo = 0x1.1a62633145c07p-54; /* 0x3C91A62633145C07 */

static double _Complex make_complex(double re, double im) {
  double _Complex z;
  ((double *)&z)[0] = re; /* a complex is laid out as double[2] */
  ((double *)&z)[1] = im;
  return z;
}

int main(void) {
  static const double distances[] = {1e-2, 1e-4, 1e-6, 1e-7, 1e-8, 1e-10, 1e-12};
  printf("batch forms (_ctans_n and the rest) run on: %s\n", tavrin_subr_batch_target());
  printf("tan(a + ib) near its pole: a = pi/2 + d, b = d\n");
  printf("%-8s %-24s %-24s %-24s\n", "d", "cos 2a + cosh 2b", "_ctans(a + ib)", "reference");
  for (size_t i = 0; i < sizeof distances / sizeof distances[0]; ++i) {
    const double d = distances[i];
    const double a = half_pi_hi + d;
    const double b = d;
    const double direct = cos(a + a) + cosh(b + b);
    const double series = _ctans(make_complex(a, b));
    const double eps = (a - half_pi_hi) - half_pi_lo; /* a - hi is exact */
    const double reference = 2.0 * sin(eps) * sin(eps) + 2.0 * sinh(b) * sinh(b);
    printf("%-8.0e %-24.17g %-24.17g %-24.17g\n", d, direct, series, reference);
  }
  /* The complex function built on it: tan z itself, both parts. */
  printf("\ntavrin_ctan(a + ib), from tavrin_complex.h\n");
  printf("%-8s %-24s %-24s\n", "d", "real part", "imaginary part");
  for (size_t i = 0; i < sizeof distances / sizeof distances[0]; ++i) {
    const double d = distances[i];
    const double _Complex t = tavrin_ctan(make_complex(half_pi_hi + d, d));
    printf("%-8.0e %-24.17g %-24.17g\n", d, ((const double *)&t)[0], ((const double *)&t)[1]);
  }
  return 0;
}
