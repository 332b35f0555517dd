// SPDX-License-Identifier: MIT
// The own layer's vector forms over arrays, internal to the library (for the
// tests and the benchmarks): y[i] has the bits of _exp(x[i]), and so on, on
// every target. The arrays need no alignment; y may be x.
#ifndef TAVRIN_LAYER_OWN_ARRAYS_H
#define TAVRIN_LAYER_OWN_ARRAYS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void tavrin_layer_exp_n(size_t n, const double *x, double *y);
void tavrin_layer_cosh_n(size_t n, const double *x, double *y);
void tavrin_layer_sinh_n(size_t n, const double *x, double *y);
void tavrin_layer_sin_n(size_t n, const double *x, double *y);
void tavrin_layer_cos_n(size_t n, const double *x, double *y);
void tavrin_layer_sincos_n(size_t n, const double *x, double *sin_out, double *cos_out);
// cosh and sinh as one pair (one exponential), with the bits of each alone.
void tavrin_layer_cosh_sinh_n(size_t n, const double *x, double *cosh_out, double *sinh_out);
// The reduction by pi/2 of sin and cos beyond 2^20 as the vector forms do
// it: x[i] = k pi/2 + rh[i] + rl[i] with q[i] = k mod 4, for finite |x[i]|
// >= 2^20, with the bits of reduce_half_pi_large (reduce_large.h); the
// other elements give unspecified values (without Highway, that function).
void tavrin_layer_reduce_large_n(size_t n, const double *x, double *rh, double *rl, double *q);
// cosh x and sinh x as one pair (one exponential), with the bits of _cosh
// and _sinh, for the complex functions' scalar code.
void tavrin_layer_cosh_sinh(double x, double *cosh_out, double *sinh_out);
// The lane kit's fused multiply-add: r[i] = a[i]*b[i] + c[i] rounded once,
// by the instruction or by its emulation (fused.h) as the target has it;
// tavrin_layer_fma the scalar kit's on the target the scalar functions run,
// and tavrin_layer_emulated_fma the emulation itself, whatever the CPU has.
// r[i] = _hypot(x[i], y[i]) with its bits and flags, in round to nearest
// whatever the caller's mode; r may be x or y.
void tavrin_layer_hypot_n(size_t n, const double *x, const double *y, double *r);
void tavrin_layer_fma_n(size_t n, const double *a, const double *b, const double *c, double *r);
double tavrin_layer_fma(double a, double b, double c);
double tavrin_layer_emulated_fma(double a, double b, double c);
// r[i] has the bits of _atan(x[i]) and of _atan2(y[i], x[i]), on every
// target and in every rounding mode; r may be x or y.
void tavrin_layer_atan_n(size_t n, const double *x, double *r);
void tavrin_layer_atan2_n(size_t n, const double *y, const double *x, double *r);
// r[i] has the bits and flags of _log(x[i]) and of _log1p(x[i]), on every
// target and in every rounding mode; r may be x.
void tavrin_layer_log_n(size_t n, const double *x, double *r);
void tavrin_layer_log1p_n(size_t n, const double *x, double *r);

#ifdef __cplusplus
}
#endif

#endif  // TAVRIN_LAYER_OWN_ARRAYS_H
