// SPDX-License-Identifier: MIT
// The math-library layer over the platform's C library: each symbol forwards
// its argument unchanged to exp, cosh or sinh, so its accuracy and its special
// values are the C library's.

#include "mathlib.h"

#include <math.h>

extern "C" double _exp(double x) { return exp(x); }
extern "C" double _cosh(double x) { return cosh(x); }
extern "C" double _sinh(double x) { return sinh(x); }
