// SPDX-License-Identifier: MIT
// SLEEF's deterministic vector cosh and sinh (the 1.0-ulp variants without
// fused multiply-add) over an array, for the floor of the complex batch forms
// over SLEEF's layer (sincos, sin and exp come from the library's own
// sleef_arrays.h). Compiled with -mavx for the AVX variants and, through
// sleef_floor_avx512.cpp, with -mavx512f for the AVX-512 ones. n is a
// multiple of 8; no alignment is needed.
#ifndef TAVRIN_FLOOR_AVX512
#define TAVRIN_FLOOR_AVX512 0
#endif

#include <immintrin.h>
#include <sleef.h>

#include <cstddef>

#if TAVRIN_FLOOR_AVX512
#define TAVRIN_FLOOR_NAME tavrin_floor_cosh_sinh_avx512
#define TAVRIN_FLOOR_VARIANT(f) Sleef_cinz_##f##d8_u10avx512fnofma
#define TAVRIN_FLOOR_LOAD _mm512_loadu_pd
#define TAVRIN_FLOOR_STORE _mm512_storeu_pd
constexpr size_t kLanes = 8;
#else
#define TAVRIN_FLOOR_NAME tavrin_floor_cosh_sinh_avx
#define TAVRIN_FLOOR_VARIANT(f) Sleef_cinz_##f##d4_u10avx
#define TAVRIN_FLOOR_LOAD _mm256_loadu_pd
#define TAVRIN_FLOOR_STORE _mm256_storeu_pd
constexpr size_t kLanes = 4;
#endif

extern "C" void TAVRIN_FLOOR_NAME(size_t n, const double* x, double* c, double* s) {
  for (size_t i = 0; i < n; i += kLanes) {
    const auto v = TAVRIN_FLOOR_LOAD(x + i);
    TAVRIN_FLOOR_STORE(c + i, TAVRIN_FLOOR_VARIANT(cosh)(v));
    TAVRIN_FLOOR_STORE(s + i, TAVRIN_FLOOR_VARIANT(sinh)(v));
  }
}
