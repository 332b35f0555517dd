/* SPDX-License-Identifier: MIT */
/* The public header on its own, compiled as each C standard it supports. */
#include <tavrin_subr.h>

double (*check_redupi)(double) = _redupi;
double (*check_ctans)(double _Complex) = _ctans;
void (*check_cchsh)(double, double *, double *) = _cchsh;
const char *(*check_batch_target)(void) = tavrin_subr_batch_target;
