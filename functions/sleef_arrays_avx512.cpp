// SPDX-License-Identifier: MIT
// The AVX-512 variants of sleef_arrays.cpp, compiled with -mavx512f.
#define TAVRIN_SLEEF_AVX512 1
#include "sleef_arrays.cpp"  // NOLINT(bugprone-suspicious-include)
