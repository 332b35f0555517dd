// SPDX-License-Identifier: MIT
// SLEEF's cinz u10 functions over arrays (layer_sleef_arrays.h): compiled with
// -mavx for the AVX variants, and with -mavx512f through
// layer_sleef_arrays_avx512.cpp for the AVX-512 ones.
#include "layer_sleef_arrays.h"

#ifndef BENCH_SLEEF_AVX512
// Applies when this source is compiled directly; layer_sleef_arrays_avx512.cpp sets 1 before
// including it, and the guard keeps that value.
#define BENCH_SLEEF_AVX512 0
#endif

#include <immintrin.h>
#include <sleef.h>

#if BENCH_SLEEF_AVX512
// The suffix keeps the C symbols of the two compilations distinct, so both can be linked into one
// program.
#define BENCH_SLEEF_ARRAY(f) bench_sleef_##f##_avx512
#define BENCH_SLEEF_VARIANT(f) Sleef_cinz_##f##d8_u10avx512fnofma
#define BENCH_SLEEF_LOAD _mm512_loadu_pd
#define BENCH_SLEEF_STORE _mm512_storeu_pd
constexpr size_t kLanes = 8;
#else
#define BENCH_SLEEF_ARRAY(f) bench_sleef_##f##_avx
#define BENCH_SLEEF_VARIANT(f) Sleef_cinz_##f##d4_u10avx
#define BENCH_SLEEF_LOAD _mm256_loadu_pd
#define BENCH_SLEEF_STORE _mm256_storeu_pd
constexpr size_t kLanes = 4;
#endif

// There is no tail loop: with 4 lanes, n = 10 would still run i = 8 and touch elements 8 to 11,
// hence the multiple-of-lanes rule.
#define BENCH_SLEEF_UNARY(f)                                                     \
  extern "C" void BENCH_SLEEF_ARRAY(f)(size_t n, const double* x, double* y) {   \
    for (size_t i = 0; i < n; i += kLanes) {                                     \
      BENCH_SLEEF_STORE(y + i, BENCH_SLEEF_VARIANT(f)(BENCH_SLEEF_LOAD(x + i))); \
    }                                                                            \
  }
BENCH_SLEEF_UNARY(exp)
BENCH_SLEEF_UNARY(cosh)
BENCH_SLEEF_UNARY(sinh)
BENCH_SLEEF_UNARY(sin)
BENCH_SLEEF_UNARY(cos)

extern "C" void BENCH_SLEEF_ARRAY(sincos)(size_t n, const double* x, double* s, double* c) {
  for (size_t i = 0; i < n; i += kLanes) {
    // One call yields both results, sine in x and cosine in y; the input block is loaded before
    // either store.
    const auto sc = BENCH_SLEEF_VARIANT(sincos)(BENCH_SLEEF_LOAD(x + i));
    BENCH_SLEEF_STORE(s + i, sc.x);
    BENCH_SLEEF_STORE(c + i, sc.y);
  }
}
