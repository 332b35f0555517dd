// SPDX-License-Identifier: MIT
// SLEEF's AVX and AVX-512 variants of sincos, sin, exp, cosh and sinh over
// whole arrays, for the batch kernels of those instruction sets (x86-64, over
// SLEEF's layer). They live in sources compiled for their instruction set
// (sleef_arrays.cpp, twice), because Clang passes 256- and 512-bit vectors to
// a function in memory unless the whole source is compiled for AVX, while
// SLEEF takes them in registers; arrays cross the boundary as pointers.
//
// n is a multiple of the vector's lanes (4 or 8); the arrays need no
// alignment. sin_out[i], cos_out[i], e[i], cosh_out[i] and sinh_out[i] have
// the bits of the scalar layer's _sincos (or _sin), _exp, _cosh and _sinh on
// element i.
#ifndef TAVRIN_FN_SLEEF_ARRAYS_H
#define TAVRIN_FN_SLEEF_ARRAYS_H

#include <cstddef>

extern "C" {
void tavrin_sleef_sincos_avx(size_t n, const double* t, double* sin_out, double* cos_out);
void tavrin_sleef_sin_avx(size_t n, const double* t, double* sin_out);
void tavrin_sleef_exp_avx(size_t n, const double* x, double* e);
void tavrin_sleef_cosh_sinh_avx(size_t n, const double* x, double* cosh_out, double* sinh_out);
void tavrin_sleef_sincos_avx512(size_t n, const double* t, double* sin_out, double* cos_out);
void tavrin_sleef_sin_avx512(size_t n, const double* t, double* sin_out);
void tavrin_sleef_exp_avx512(size_t n, const double* x, double* e);
void tavrin_sleef_cosh_sinh_avx512(size_t n, const double* x, double* cosh_out, double* sinh_out);
}

#endif  // TAVRIN_FN_SLEEF_ARRAYS_H
