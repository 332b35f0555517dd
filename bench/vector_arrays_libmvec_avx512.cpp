// SPDX-License-Identifier: MIT
// The AVX-512 F forms of vector_arrays_libmvec.cpp, compiled with -mavx512f.
#define VECTOR_LANES 8
#include "vector_arrays_libmvec.cpp"  // NOLINT(bugprone-suspicious-include)
