// SPDX-License-Identifier: MIT
// The x86-64 vector libraries the own layer is measured against, over arrays:
// SLEEF's deterministic 1.0-ulp variants without fused multiply-add (cinz,
// 256-bit AVX and 512-bit AVX-512 F) and with it (finz, AVX2 and AVX-512 F),
// and glibc's vector math library libmvec (4 ulp; AVX2 and AVX-512 F, no
// cosh or sinh), through its vector-ABI symbols.
//
// Each set lives in a source compiled for its instruction set
// (vector_arrays_*.cpp over vector_arrays_loops.h): Clang passes 256- and
// 512-bit vectors to a function in memory unless the whole source is compiled
// for them, while the libraries take them in registers; arrays cross the
// boundary as pointers. Call a set only where the CPU has its instructions.
//
// n is a multiple of the vector's lanes (4 or 8); the arrays need no
// alignment.
#ifndef TAVRIN_BENCH_VECTOR_ARRAYS_H
#define TAVRIN_BENCH_VECTOR_ARRAYS_H

#include <cstddef>

// One library's functions over arrays; null where it has none.
struct VectorArrays {
  void (*exp)(size_t n, const double* x, double* y);
  void (*cosh)(size_t n, const double* x, double* y);
  void (*sinh)(size_t n, const double* x, double* y);
  void (*sin)(size_t n, const double* x, double* y);
  void (*cos)(size_t n, const double* x, double* y);
  void (*sincos)(size_t n, const double* x, double* s, double* c);
  void (*log)(size_t n, const double* x, double* y);
};

#if BENCH_VECTOR_SLEEF
extern const VectorArrays bench_sleef_cinz_avx;     // Sleef_cinz_*d4_u10avx (AVX)
extern const VectorArrays bench_sleef_cinz_avx512;  // Sleef_cinz_*d8_u10avx512fnofma (AVX-512 F)
extern const VectorArrays bench_sleef_finz_avx2;    // Sleef_finz_*d4_u10avx2 (AVX2, FMA)
extern const VectorArrays bench_sleef_finz_avx512;  // Sleef_finz_*d8_u10avx512f (AVX-512 F)
#endif
#if BENCH_VECTOR_LIBMVEC
extern const VectorArrays bench_libmvec_avx2;    // _ZGVdN4v_* (AVX2)
extern const VectorArrays bench_libmvec_avx512;  // _ZGVeN8v_* (AVX-512 F)
#endif

#endif  // TAVRIN_BENCH_VECTOR_ARRAYS_H
