// SPDX-License-Identifier: MIT
// The AVX-512 variants of sleef_floor.cpp, compiled with -mavx512f.
#define TAVRIN_FLOOR_AVX512 1
#include "sleef_floor.cpp"  // NOLINT(bugprone-suspicious-include)
