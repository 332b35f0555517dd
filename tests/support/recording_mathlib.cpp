// SPDX-License-Identifier: MIT
#include "support/recording_mathlib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "mathlib.h"

namespace {

// Defines the math functions over the C library's, with the exponential, hyperbolic and
// sine/cosine ones passing through record(), which logs the call and may substitute a preset
// result. One static State carries everything between the recording functions and these wrappers.
// start() replaces it whole, so presets must be set after start(), and the output pointers given
// there must stay valid while recorded calls are made.
struct State {
  const double* cosh_out = nullptr;
  const double* sinh_out = nullptr;
  std::vector<MathCall> calls;
  std::map<std::string, std::vector<double>> fixed;
  std::map<std::string, size_t> made;  // calls per function so far
};

State& state() {
  static State s;
  return s;
}

double record(const char* function, double x, double (*real)(double)) {
  State& s = state();
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  // Reads both outputs before the result is computed, showing what the caller had already stored
  // at this call; NAN stands for a pointer not given.
  s.calls.push_back(
      {function, bits, s.cosh_out ? *s.cosh_out : NAN, s.sinh_out ? *s.sinh_out : NAN});
  const size_t n = s.made[function]++;
  const auto it = s.fixed.find(function);
  if (it == s.fixed.end()) return real(x);
  // The last value repeats once the list runs out: with {1, 2}, three calls give 1, 2, 2. The list
  // is never empty, since set_results() erases instead, so size() - 1 cannot wrap.
  return it->second[std::min(n, it->second.size() - 1)];
}

}  // namespace

namespace recording {

void start(const double* cosh_out, const double* sinh_out) {
  state() = State{};
  state().cosh_out = cosh_out;
  state().sinh_out = sinh_out;
}

const std::vector<MathCall>& calls() { return state().calls; }

void set_result(const std::string& function, std::optional<double> value) {
  set_results(function, value ? std::vector<double>{*value} : std::vector<double>{});
}

void set_results(const std::string& function, const std::vector<double>& values) {
  // Restarts the count so that the next call takes values[0], even if the function was called
  // before.
  state().made[function] = 0;
  if (values.empty()) {
    state().fixed.erase(function);
  } else {
    state().fixed[function] = values;
  }
}

}  // namespace recording

extern "C" double _exp(double x) {
  return record("_exp", x, [](double v) { return std::exp(v); });
}
extern "C" double _cosh(double x) {
  return record("_cosh", x, [](double v) { return std::cosh(v); });
}
extern "C" double _sinh(double x) {
  return record("_sinh", x, [](double v) { return std::sinh(v); });
}
extern "C" double _sin(double x) {
  return record("_sin", x, [](double v) { return std::sin(v); });
}
extern "C" double _cos(double x) {
  return record("_cos", x, [](double v) { return std::cos(v); });
}
// Not recorded: the modulus takes two arguments, and no test counts its calls.
extern "C" double _hypot(double x, double y) { return std::hypot(x, y); }
// One call recorded (a fixed result is the sine's).
extern "C" void _sincos(double x, double* sin_out, double* cos_out) {
  *sin_out = record("_sincos", x, [](double v) { return std::sin(v); });
  *cos_out = std::cos(x);
}
// The arctangents are not recorded: the C library's.
extern "C" double _atan(double x) { return std::atan(x); }
extern "C" double _atan2(double y, double x) { return std::atan2(y, x); }
// The logarithms are not recorded: the C library's.
extern "C" double _log(double x) { return std::log(x); }
extern "C" double _log1p(double x) { return std::log1p(x); }
