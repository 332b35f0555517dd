// SPDX-License-Identifier: MIT
// SLEEF's deterministic 1.0-ulp functions without fused multiply-add (the cinz
// u10 variants) over arrays, for bench_layer: the 256-bit AVX variants
// (SLEEF has no deterministic AVX2 variant) and the 512-bit AVX-512 F ones.
// Each set lives in a source compiled for its instruction set
// (layer_sleef_arrays.cpp, twice): Clang passes 256- and 512-bit vectors to a
// function in memory unless the whole source is compiled for them, while
// SLEEF takes them in registers; arrays cross the boundary as pointers.
//
// n is a multiple of the vector's lanes (4 or 8); the arrays need no
// alignment.
#ifndef TAVRIN_BENCH_LAYER_SLEEF_ARRAYS_H
#define TAVRIN_BENCH_LAYER_SLEEF_ARRAYS_H

#include <cstddef>

extern "C" {
void bench_sleef_exp_avx(size_t n, const double* x, double* y);
void bench_sleef_cosh_avx(size_t n, const double* x, double* y);
void bench_sleef_sinh_avx(size_t n, const double* x, double* y);
void bench_sleef_sin_avx(size_t n, const double* x, double* y);
void bench_sleef_cos_avx(size_t n, const double* x, double* y);
void bench_sleef_sincos_avx(size_t n, const double* x, double* s, double* c);
void bench_sleef_exp_avx512(size_t n, const double* x, double* y);
void bench_sleef_cosh_avx512(size_t n, const double* x, double* y);
void bench_sleef_sinh_avx512(size_t n, const double* x, double* y);
void bench_sleef_sin_avx512(size_t n, const double* x, double* y);
void bench_sleef_cos_avx512(size_t n, const double* x, double* y);
void bench_sleef_sincos_avx512(size_t n, const double* x, double* s, double* c);
}

#endif  // TAVRIN_BENCH_LAYER_SLEEF_ARRAYS_H
