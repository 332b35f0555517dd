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

// Equal bit patterns, the sign of zero included; any NaN matches any NaN.
inline bool same_bits(double a, double b) {
  std::uint64_t ua, ub;
  std::memcpy(&ua, &a, sizeof ua);
  std::memcpy(&ub, &b, sizeof ub);
  return (a != a && b != b) || ua == ub;
}

// A property that must hold for every input: abort, which libFuzzer reports
// as a crash together with the input.
#define FUZZ_REQUIRE(condition)     \
  do {                              \
    if (!(condition)) std::abort(); \
  } while (0)

#endif  // TAVRIN_FUZZ_INPUT_H
