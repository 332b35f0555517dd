// SPDX-License-Identifier: MIT
// Raw fuzzer bytes read as doubles: every bit pattern, NaNs and infinities
// included, reaches the routines.
#ifndef TAVRIN_FUZZ_INPUT_H
#define TAVRIN_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

inline double read_double(const std::uint8_t* data, std::size_t index) {
  double x;
  std::memcpy(&x, data + 8 * index, sizeof x);
  return x;
}

// A property that must hold for every input: abort, which libFuzzer reports
// as a crash together with the input.
#define FUZZ_REQUIRE(condition)     \
  do {                              \
    if (!(condition)) std::abort(); \
  } while (0)

#endif  // TAVRIN_FUZZ_INPUT_H
