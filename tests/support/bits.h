// SPDX-License-Identifier: MIT
// Bit-for-bit comparison of doubles for the tests: equal bit patterns, the
// sign of zero included; any NaN matches any NaN.
#ifndef TAVRIN_TESTS_BITS_H
#define TAVRIN_TESTS_BITS_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

inline std::uint64_t bits_of(double x) {
  std::uint64_t u;
  // Copies the representation, since reading a double through an integer pointer would break the
  // aliasing rules.
  std::memcpy(&u, &x, sizeof u);
  return u;
}

inline double from_bits(std::uint64_t u) {
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

inline bool same_bits(double a, double b) {
  // NaNs go first because their signs and payloads may differ; comparing bits then separates 0.0
  // from -0.0, which == calls equal.
  return (std::isnan(a) && std::isnan(b)) || bits_of(a) == bits_of(b);
}

inline std::string describe(double x) {
  // The longest text, for a value like -DBL_MAX, takes about 72 bytes with its terminator.
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.17g (%a, 0x%016llx)", x, x,
                static_cast<unsigned long long>(bits_of(x)));
  return buf;
}

// EXPECT_PRED_FORMAT2 fixes this parameter order: both expression texts, then both values.
inline ::testing::AssertionResult SameBitsFormat(const char* expected_expr, const char* actual_expr,
                                                 double expected, double actual) {
  if (same_bits(expected, actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual_expr << " is " << describe(actual) << "\n  expected " << expected_expr << " = "
         << describe(expected);
}

// Not fatal: the test goes on after a mismatch. Swapped arguments would mislabel the message.
#define EXPECT_SAME_BITS(expected, actual) EXPECT_PRED_FORMAT2(SameBitsFormat, expected, actual)

#endif  // TAVRIN_TESTS_BITS_H
