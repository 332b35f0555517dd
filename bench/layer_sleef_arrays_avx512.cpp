// SPDX-License-Identifier: MIT
// The AVX-512 variants of layer_sleef_arrays.cpp, compiled with -mavx512f.
#define BENCH_SLEEF_AVX512 1
#include "layer_sleef_arrays.cpp"  // NOLINT(bugprone-suspicious-include)
