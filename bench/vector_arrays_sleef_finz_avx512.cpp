// SPDX-License-Identifier: MIT
// SLEEF's finz u10 variants for AVX-512 F over arrays (vector_arrays.h), compiled
// with -mavx512f.
#include <sleef.h>

#define VECTOR_ARRAYS bench_sleef_finz_avx512
#define VECTOR_LANES 8
#define VECTOR_FUNCTION(f) Sleef_finz_##f##d8_u10avx512f
#define VECTOR_HYPERBOLIC 1
#include "vector_arrays_loops.h"
