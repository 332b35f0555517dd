/* SPDX-License-Identifier: MIT */
/* Calls the routines from C, with double _Complex for _ctans, so that a test
 * can compare the bits a C caller gets with those of a C++ caller. */
#include "c_caller.h"

#include "tavrin_subr.h"

double c_caller_redupi(double x) { return _redupi(x); }

double c_caller_ctans(double re, double im) {
  double _Complex z;
  /* A complex is laid out as an array of two doubles: this sets each part
   * exactly, without the arithmetic of re + im * I (which turns an infinite
   * im into a NaN real part). */
  ((double *)&z)[0] = re;
  ((double *)&z)[1] = im;
  return _ctans(z);
}

void c_caller_cchsh(double x, double *c, double *s) { _cchsh(x, c, s); }
