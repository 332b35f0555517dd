// SPDX-License-Identifier: MIT
// glibc's libmvec over arrays (vector_arrays.h): for AVX2 compiled with
// -mavx2, and for AVX-512 F with -mavx512f through
// vector_arrays_libmvec_avx512.cpp. The functions are the symbols of the
// x86-64 vector ABI ('d': AVX2, 4 lanes; 'e': AVX-512, 8 lanes; 'v': a vector
// argument), which glibc's math.h declares only to the vectoriser; sincos
// stores its two results through vectors of pointers, one per lane.
#include <immintrin.h>

#include <cstdint>

#ifndef VECTOR_LANES
#define VECTOR_LANES 4
#endif

#if VECTOR_LANES == 8
#define VECTOR_ARRAYS bench_libmvec_avx512
#define VECTOR_FUNCTION(f) _ZGVeN8v_##f
#define LIBMVEC_SINCOS _ZGVeN8vvv_sincos
using Vector = __m512d;
using Pointers = __m512i;
#else
#define VECTOR_ARRAYS bench_libmvec_avx2
#define VECTOR_FUNCTION(f) _ZGVdN4v_##f
#define LIBMVEC_SINCOS _ZGVdN4vvv_sincos
using Vector = __m256d;
using Pointers = __m256i;
#endif

extern "C" {
Vector VECTOR_FUNCTION(exp)(Vector x);
Vector VECTOR_FUNCTION(sin)(Vector x);
Vector VECTOR_FUNCTION(cos)(Vector x);
Vector VECTOR_FUNCTION(log)(Vector x);
void LIBMVEC_SINCOS(Vector x, Pointers sin_at, Pointers cos_at);
}

namespace {

// The addresses p, p + 1, ... in the lanes.
Pointers lane_addresses(double* p) {
  const auto a = static_cast<long long>(reinterpret_cast<std::uintptr_t>(p));
#if VECTOR_LANES == 8
  return _mm512_add_epi64(_mm512_set1_epi64(a), _mm512_set_epi64(56, 48, 40, 32, 24, 16, 8, 0));
#else
  return _mm256_add_epi64(_mm256_set1_epi64x(a), _mm256_setr_epi64x(0, 8, 16, 24));
#endif
}

}  // namespace

#define VECTOR_HYPERBOLIC 0
#define VECTOR_SINCOS(x, s, c) LIBMVEC_SINCOS(x, lane_addresses(s), lane_addresses(c))
#include "vector_arrays_loops.h"
