// SPDX-License-Identifier: MIT
// SLEEF's deterministic sincos, sin, exp, cosh and sinh (the 1.0-ulp variants
// without fused multiply-add) over arrays: compiled with -mavx for the AVX
// variants, and with -mavx512f through sleef_arrays_avx512.cpp for the
// AVX-512 ones (see sleef_arrays.h).
#include "sleef_arrays.h"

#ifndef TAVRIN_SLEEF_AVX512
// Stays 0 for the AVX build; sleef_arrays_avx512.cpp sets it to 1 before including this source,
// and the guard keeps that value.
#define TAVRIN_SLEEF_AVX512 0
#endif

#include <immintrin.h>
#include <sleef.h>

#include "fp_rules.h"

#if TAVRIN_SLEEF_AVX512
// The suffix differs between the two builds, so both objects link into one program without
// duplicate symbols; the pasted names must match the header's declarations.
#define TAVRIN_SLEEF_ARRAY(f) tavrin_sleef_##f##_avx512
#define TAVRIN_SLEEF_VARIANT(f) Sleef_cinz_##f##d8_u10avx512fnofma
#define TAVRIN_SLEEF_LOAD _mm512_loadu_pd
#define TAVRIN_SLEEF_STORE _mm512_storeu_pd
constexpr size_t kLanes = 8;
#else
#define TAVRIN_SLEEF_ARRAY(f) tavrin_sleef_##f##_avx
// For example, sincos pastes to Sleef_cinz_sincosd4_u10avx.
#define TAVRIN_SLEEF_VARIANT(f) Sleef_cinz_##f##d4_u10avx
#define TAVRIN_SLEEF_LOAD _mm256_loadu_pd
#define TAVRIN_SLEEF_STORE _mm256_storeu_pd
constexpr size_t kLanes = 4;
#endif

extern "C" void TAVRIN_SLEEF_ARRAY(sincos)(size_t n, const double* t, double* sin_out,
                                           double* cos_out) {
  // Whole vectors only, with no scalar tail: n = 6 with 4 lanes would run i = 0 and 4 and touch
  // elements 0 to 7. n = 0 touches nothing.
  for (size_t i = 0; i < n; i += kLanes) {
    const auto sc = TAVRIN_SLEEF_VARIANT(sincos)(TAVRIN_SLEEF_LOAD(t + i));
    TAVRIN_SLEEF_STORE(sin_out + i, sc.x);
    TAVRIN_SLEEF_STORE(cos_out + i, sc.y);
  }
}

extern "C" void TAVRIN_SLEEF_ARRAY(sin)(size_t n, const double* t, double* sin_out) {
  for (size_t i = 0; i < n; i += kLanes) {
    TAVRIN_SLEEF_STORE(sin_out + i, TAVRIN_SLEEF_VARIANT(sin)(TAVRIN_SLEEF_LOAD(t + i)));
  }
}

extern "C" void TAVRIN_SLEEF_ARRAY(exp)(size_t n, const double* x, double* e) {
  for (size_t i = 0; i < n; i += kLanes) {
    TAVRIN_SLEEF_STORE(e + i, TAVRIN_SLEEF_VARIANT(exp)(TAVRIN_SLEEF_LOAD(x + i)));
  }
}

extern "C" void TAVRIN_SLEEF_ARRAY(cosh_sinh)(size_t n, const double* x, double* cosh_out,
                                              double* sinh_out) {
  for (size_t i = 0; i < n; i += kLanes) {
    // Loaded once, ahead of both stores, so sinh still sees the original values if cosh_out is x
    // itself.
    const auto v = TAVRIN_SLEEF_LOAD(x + i);
    TAVRIN_SLEEF_STORE(cosh_out + i, TAVRIN_SLEEF_VARIANT(cosh)(v));
    TAVRIN_SLEEF_STORE(sinh_out + i, TAVRIN_SLEEF_VARIANT(sinh)(v));
  }
}
