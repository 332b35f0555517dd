// SPDX-License-Identifier: MIT
// SLEEF's finz u10 variants for AVX2 with FMA over arrays (vector_arrays.h), compiled
// with -mavx2 -mfma.
#include <sleef.h>

#define VECTOR_ARRAYS bench_sleef_finz_avx2
#define VECTOR_LANES 4
#define VECTOR_FUNCTION(f) Sleef_finz_##f##d4_u10avx2
#define VECTOR_HYPERBOLIC 1
#include "vector_arrays_loops.h"
