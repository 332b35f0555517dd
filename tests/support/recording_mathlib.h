// SPDX-License-Identifier: MIT
// A recording stand-in for the math-library layer (_exp, _cosh, _sinh, _sin,
// _cos, _sincos), linked into a test in place of complex/mathlib.cpp. Each
// call is recorded with its argument's bits and with what the two watched
// output locations held at the moment of the call. By default a call returns the C library's
// value; a test may make a function return fixed values instead, one per call.
#ifndef TAVRIN_TESTS_RECORDING_MATHLIB_H
#define TAVRIN_TESTS_RECORDING_MATHLIB_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MathCall {
  std::string function;    // "_exp", "_cosh", "_sinh", "_sin", "_cos" or "_sincos"
  std::uint64_t arg_bits;  // the argument exactly as passed
  double cosh_slot;        // the watched cosine output at the time of the call
  double sinh_slot;        // the watched sine output at the time of the call
};

namespace recording {

// Forget earlier calls and fixed results; watch these two locations.
void start(const double* cosh_out, const double* sinh_out);
const std::vector<MathCall>& calls();

// From now on `function` returns `value` (nullopt: the C library's value).
void set_result(const std::string& function, std::optional<double> value);

// The next calls of `function` return `values` in turn, the last one again
// for any call after them (none: the C library's values).
void set_results(const std::string& function, const std::vector<double>& values);

}  // namespace recording

#endif  // TAVRIN_TESTS_RECORDING_MATHLIB_H
