// SPDX-License-Identifier: MIT
// The loops of one VectorArrays set (vector_arrays.h), included once by each
// vector_arrays_*.cpp after it defines:
//   VECTOR_ARRAYS          the set's name;
//   VECTOR_LANES           4 (__m256d) or 8 (__m512d);
//   VECTOR_FUNCTION(f)     the library's vector function of f (exp, ...);
//   VECTOR_HYPERBOLIC      0 where the library has no cosh and sinh;
//   VECTOR_SINCOS(x, s, c) optionally, the statement that stores sin x at s
//                          and cos x at c; else VECTOR_FUNCTION(sincos)
//                          returns both in a pair (.x, .y), as SLEEF's does.
#include <immintrin.h>

#include "vector_arrays.h"

#if VECTOR_LANES == 8
#define VECTOR_LOAD _mm512_loadu_pd
#define VECTOR_STORE _mm512_storeu_pd
#else
#define VECTOR_LOAD _mm256_loadu_pd
#define VECTOR_STORE _mm256_storeu_pd
#endif

namespace {

#define VECTOR_UNARY_ARRAY(f)                                      \
  void f##_array(size_t n, const double* x, double* y) {           \
    for (size_t i = 0; i < n; i += VECTOR_LANES) {                 \
      VECTOR_STORE(y + i, VECTOR_FUNCTION(f)(VECTOR_LOAD(x + i))); \
    }                                                              \
  }
VECTOR_UNARY_ARRAY(exp)
VECTOR_UNARY_ARRAY(sin)
VECTOR_UNARY_ARRAY(cos)
VECTOR_UNARY_ARRAY(log)
#if VECTOR_HYPERBOLIC
VECTOR_UNARY_ARRAY(cosh)
VECTOR_UNARY_ARRAY(sinh)
#endif

void sincos_array(size_t n, const double* x, double* s, double* c) {
  for (size_t i = 0; i < n; i += VECTOR_LANES) {
#ifdef VECTOR_SINCOS
    VECTOR_SINCOS(VECTOR_LOAD(x + i), s + i, c + i);
#else
    const auto sc = VECTOR_FUNCTION(sincos)(VECTOR_LOAD(x + i));
    VECTOR_STORE(s + i, sc.x);
    VECTOR_STORE(c + i, sc.y);
#endif
  }
}

}  // namespace

// extern: a namespace-scope const has internal linkage without it.
#if VECTOR_HYPERBOLIC
extern const VectorArrays VECTOR_ARRAYS = {exp_array, cosh_array,   sinh_array, sin_array,
                                           cos_array, sincos_array, log_array};
#else
extern const VectorArrays VECTOR_ARRAYS = {exp_array, nullptr,      nullptr,  sin_array,
                                           cos_array, sincos_array, log_array};
#endif
