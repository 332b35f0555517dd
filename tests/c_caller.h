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

#ifdef __cplusplus
}
#endif

#endif
