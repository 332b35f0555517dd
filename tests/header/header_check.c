/* SPDX-License-Identifier: MIT */
/* The public header on its own, compiled as each C standard it supports. */
#include <tavrin_complex.h>
#include <tavrin_subr.h>

/* Each function's address is stored in a file-scope pointer whose type is written out by hand, so
   a missing declaration or an incompatible signature draws a compiler diagnostic; nothing is
   called. */
double (*check_redupi)(double) = _redupi;
double (*check_ctans)(double _Complex) = _ctans;
void (*check_cchsh)(double, double *, double *) = _cchsh;
double _Complex (*check_ctan)(double _Complex) = tavrin_ctan;
double _Complex (*check_cexp)(double _Complex) = tavrin_cexp;
double (*check_cabs)(double _Complex) = tavrin_cabs;
/* size_t is used with no standard header included here, so the library's headers have to supply
   it. */
void (*check_cabs_n)(size_t, const double _Complex *, double *) = tavrin_cabs_n;
double _Complex (*check_csqrt)(double _Complex) = tavrin_csqrt;
void (*check_csqrt_n)(size_t, const double _Complex *, double _Complex *) = tavrin_csqrt_n;
double _Complex (*check_clog)(double _Complex) = tavrin_clog;
void (*check_clog_n)(size_t, const double _Complex *, double _Complex *) = tavrin_clog_n;
double _Complex (*check_catanh)(double _Complex) = tavrin_catanh;
void (*check_catanh_n)(size_t, const double _Complex *, double _Complex *) = tavrin_catanh_n;
double _Complex (*check_catan)(double _Complex) = tavrin_catan;
void (*check_catan_n)(size_t, const double _Complex *, double _Complex *) = tavrin_catan_n;
double _Complex (*check_cpow)(double _Complex, double _Complex) = tavrin_cpow;
/* Both inputs point to const and only the last parameter is writable; a prototype that lost a
   const would no longer be compatible. */
void (*check_cpow_n)(size_t, const double _Complex *, const double _Complex *,
                     double _Complex *) = tavrin_cpow_n;
/* Before C23, empty parentheses would leave the parameters unspecified; (void) pins the count at
   zero. */
const char *(*check_batch_target)(void) = tavrin_subr_batch_target;
