// SPDX-License-Identifier: MIT
// Flush-to-zero and denormals-are-zero for the tests that run the routines
// the way a program linked with -ffast-math does.
#ifndef TAVRIN_TESTS_FLUSH_TO_ZERO_H
#define TAVRIN_TESTS_FLUSH_TO_ZERO_H

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

// Flush-to-zero and denormals-are-zero, as -ffast-math sets them at start-up,
// for the lifetime of the object; `active` says whether this machine has them.
class FlushToZero {
 public:
#if defined(__x86_64__) || defined(_M_X64)
  static constexpr bool active = true;
  FlushToZero() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040u); }  // FTZ | DAZ
  ~FlushToZero() { _mm_setcsr(saved_); }

 private:
  unsigned saved_;
#elif defined(__aarch64__)
  static constexpr bool active = true;
  FlushToZero() {
    __asm__ volatile("mrs %0, fpcr" : "=r"(saved_));
    __asm__ volatile("msr fpcr, %0" : : "r"(saved_ | (std::uint64_t{1} << 24)));  // FZ
  }
  ~FlushToZero() { __asm__ volatile("msr fpcr, %0" : : "r"(saved_)); }

 private:
  std::uint64_t saved_;
#else
  static constexpr bool active = false;
  // Nothing to set; not trivial, so that an unused object draws no warning.
  FlushToZero() {}
  ~FlushToZero() {}
#endif
};

#endif  // TAVRIN_TESTS_FLUSH_TO_ZERO_H
