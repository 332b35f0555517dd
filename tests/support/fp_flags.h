// SPDX-License-Identifier: MIT
// The floating-point flags a call raises, for the tests of the flags the
// functions promise: invalid, overflow, underflow and divide-by-zero
// (inexact, which C leaves unspecified for its library, is not watched).
#ifndef TAVRIN_TESTS_FP_FLAGS_H
#define TAVRIN_TESTS_FP_FLAGS_H

#include <cfenv>
#include <string>

namespace fp_flags {

constexpr int kWatched = FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO;

inline std::string flag_names(int flags) {
  std::string s;
  if (flags & FE_INVALID) s += " invalid";
  if (flags & FE_OVERFLOW) s += " overflow";
  if (flags & FE_UNDERFLOW) s += " underflow";
  if (flags & FE_DIVBYZERO) s += " divide-by-zero";
  return s.empty() ? " none" : s;
}

// The watched flags a call raises, from clear flags.
template <class Call>
int flags_of(Call call) {
  std::feclearexcept(FE_ALL_EXCEPT);
  call();
  const int raised = std::fetestexcept(kWatched);
  std::feclearexcept(FE_ALL_EXCEPT);
  return raised;
}

}  // namespace fp_flags

#endif  // TAVRIN_TESTS_FP_FLAGS_H
