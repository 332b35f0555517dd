// SPDX-License-Identifier: MIT
/* The C caller's entry points, called from the C++ test. */
#ifndef TAVRIN_TESTS_C_CALLER_H
#define TAVRIN_TESTS_C_CALLER_H

#ifdef __cplusplus
extern "C" {
#endif

double c_caller_redupi(double x);
double c_caller_ctans(double re, double im);
void c_caller_cchsh(double x, double *c, double *s);
/* The parts of complex function `which` (0 ctan, 1 ctanh, 2 ccos, 3 ccosh,
 * 4 csin, 5 csinh, 6 cexp) at re + i im, called with double _Complex. */
void c_caller_complex_function(int which, double re, double im, double parts[2]);
/* The real and imaginary parts of tavrin_subr_complex(re, im). */
void c_caller_complex_parts(double re, double im, double parts[2]);

#ifdef __cplusplus
}
#endif

#endif
