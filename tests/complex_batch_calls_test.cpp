// SPDX-License-Identifier: MIT
// The complex functions' batch forms over the C library's layer, linked
// against a recording stand-in of it: on every dispatch target, a batch form
// makes exactly the layer calls the scalar function makes for its elements,
// with the same argument bits, none more and none fewer. The order across
// elements is free (the kernels gather each path's elements), so the calls
// are compared as sorted lists. The elements are those whose scalar function
// raises no invalid, overflow, underflow or divide-by-zero flag: a chunk
// whose vectors raise one is computed again by the scalar function, and its
// calls are made twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <complex>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/complex_functions.h"
#include "support/complex_inputs.h"
#include "support/dispatch_targets.h"
#include "support/recording_mathlib.h"

namespace {

using complex = std::complex<double>;
using Call = std::pair<std::string, std::uint64_t>;

using complex_functions::Function;
using complex_functions::kFunctions;

// The elements of z whose scalar function raises none of the flags that
// send a chunk to the scalar function again.
std::vector<complex> quiet(const Function& f, const std::vector<complex>& z) {
  constexpr int kHeld = FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO;
  std::vector<complex> v;
  for (const complex& x : z) {
    std::feclearexcept(FE_ALL_EXCEPT);
    f.scalar(x);
    if (std::fetestexcept(kHeld) == 0) v.push_back(x);
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  return v;
}

// The calls recorded since the last start, sorted.
std::vector<Call> recorded() {
  std::vector<Call> v;
  for (const MathCall& call : recording::calls()) v.emplace_back(call.function, call.arg_bits);
  std::sort(v.begin(), v.end());
  return v;
}

// Arrays that mix every path (the unit square's two hyperbolic paths within
// most vectors, the pole path, special values), and arrays of one region
// only, where whole chunks take one path.
std::vector<std::vector<complex>> arrays() {
  std::vector<std::vector<complex>> v = {complex_inputs::all_inputs(3000)};
  SplitMix64 rng(5);
  std::vector<complex> square, pole;
  for (int i = 0; i < 700; ++i) {
    square.emplace_back(rng.uniform(-1.0, 1.0), rng.uniform(-1.0, 1.0));
    pole.emplace_back(1.5707963267948966 + rng.uniform(-1e-3, 1e-3), rng.uniform(-1e-3, 1e-3));
  }
  v.push_back(square);
  v.push_back(pole);
  return v;
}

TEST(ComplexBatchCalls, EachElementMakesTheScalarFunctionsCalls) {
  const std::vector<std::vector<complex>> all = arrays();
  for_each_target([&] {
    for (const Function& f : kFunctions) {
      for (const std::vector<complex>& given : all) {
        const std::vector<complex> z = quiet(f, given);
        for (const size_t n : {z.size(), z.size() - 3, size_t{37}}) {
          SCOPED_TRACE(std::string(f.name) + ", " + std::to_string(n) + " elements");
          recording::start(nullptr, nullptr);
          for (size_t i = 0; i < n; ++i) f.scalar(z[i]);
          const std::vector<Call> expected = recorded();
          std::vector<complex> w(n);
          recording::start(nullptr, nullptr);
          f.batch(n, z.data(), w.data());
          const std::vector<Call> actual = recorded();
          EXPECT_EQ(expected.size(), actual.size());
          EXPECT_TRUE(expected == actual);
        }
      }
    }
  });
}

}  // namespace
