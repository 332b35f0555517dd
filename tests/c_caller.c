/* SPDX-License-Identifier: MIT */
/* Calls the routines from C, with double _Complex for _ctans built by the
 * header's helper, so that a test can compare the bits a C caller gets with
 * those of a C++ caller; likewise the complex functions, whose double _Complex
 * argument and result the C++ side sees as std::complex<double>. */
#include "c_caller.h"

#include <complex.h>

#include "tavrin_complex.h"
#include "tavrin_subr.h"

double c_caller_redupi(double x) { return _redupi(x); }

double c_caller_ctans(double re, double im) { return _ctans(tavrin_subr_complex(re, im)); }

void c_caller_complex_parts(double re, double im, double parts[2]) {
  const double _Complex z = tavrin_subr_complex(re, im);
  parts[0] = creal(z);
  parts[1] = cimag(z);
}

void c_caller_cchsh(double x, double *c, double *s) { _cchsh(x, c, s); }

void c_caller_complex_function(int which, double re, double im, double parts[2]) {
  static double _Complex (*const functions[])(double _Complex) = {
      tavrin_ctan, tavrin_ctanh, tavrin_ccos, tavrin_ccosh, tavrin_csin, tavrin_csinh, tavrin_cexp};
  const double _Complex w = functions[which](tavrin_subr_complex(re, im));
  parts[0] = creal(w);
  parts[1] = cimag(w);
}
