// SPDX-License-Identifier: MIT
// SLEEF's cinz u10 variants for AVX over arrays (vector_arrays.h), compiled
// with -mavx.
#include <sleef.h>

#define VECTOR_ARRAYS bench_sleef_cinz_avx
#define VECTOR_LANES 4
#define VECTOR_FUNCTION(f) Sleef_cinz_##f##d4_u10avx
#define VECTOR_HYPERBOLIC 1
#include "vector_arrays_loops.h"
