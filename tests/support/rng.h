// SPDX-License-Identifier: MIT
// splitmix64: a small deterministic generator whose output is the same on
// every compiler and standard library, for reproducible random inputs.
#ifndef TAVRIN_TESTS_RNG_H
#define TAVRIN_TESTS_RNG_H

#include <cmath>
#include <cstdint>

struct SplitMix64 {
  std::uint64_t state;

  explicit SplitMix64(std::uint64_t seed) : state(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1) with 53 random bits.
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

  // Uniform in [lo, hi).
  double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }

  // Magnitude spread evenly over the binades from 2^lo_exp to 2^hi_exp, with
  // a random sign: exercises tiny and large arguments alike.
  double log_uniform(int lo_exp, int hi_exp) {
    // One draw per statement: argument evaluation order differs by compiler.
    const int e = lo_exp + static_cast<int>(next() % static_cast<std::uint64_t>(hi_exp - lo_exp));
    const double m = std::ldexp(1.0 + unit(), e);
    return (next() & 1) ? -m : m;
  }
};

#endif  // TAVRIN_TESTS_RNG_H
