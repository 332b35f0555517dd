// SPDX-License-Identifier: MIT
// Arrays for _cchsh_n whose chunks are of each kind. The batch form works in
// chunks of 64 elements (on every target here) and first asks whether every
// argument of a chunk takes its pair from e = _exp(x) alone; such a chunk
// skips the other paths' tests. The arrays: runs of arguments of that path
// (the bounds' neighbours among them), the same run with one argument of
// another path at each position in turn, and every argument repeated, at
// lengths around a block of lanes and a chunk and with a partial last chunk;
// then runs with one such argument in each of two chunks, at other positions
// (what one chunk marks must not reach the next).
#ifndef TAVRIN_TESTS_CCHSH_CHUNKS_H
#define TAVRIN_TESTS_CCHSH_CHUNKS_H

#include <limits>
#include <string>
#include <vector>

#include "support/bits.h"

namespace cchsh_chunks {

// Arguments whose pair _cchsh takes from e = _exp(x) alone, and which the
// chunk test must see as such.
inline const double kFromExp[] = {
    0x1.0000000000001p-1,   // the next double above 0.5
    -0x1.0000000000001p-1,  // and below -0.5
    709.0,                  // not above the bound past which _exp may overflow
    0x1.627ffffffffffp+9,   // the double below 709
    -708.0,                 // not below the bound under which e may be subnormal
    -0x1.61fffffffffffp+9,  // the double above -708
    1.0,
    -1.0,
    20.0,
    -20.0,
    300.0,
    -300.0,
    std::numeric_limits<double>::quiet_NaN(),  // fails all three tests, as in _cchsh
};

// One argument of each other path, and those that only the chunk test sees
// as another path (their pair still comes from e): each must make its chunk
// take the tests of every path.
inline const double kOtherPaths[] = {
    0.5,  // the bound of _cosh and _sinh is on their side
    -0.5,
    0x1.fffffffffffffp-2,  // the double below 0.5
    0.45,                  // in the band, where the pair from e is an ulp off
    0.375,
    0.25,
    0.0,
    -0.0,                  // sinh -0 = -0, where e gives +0
    0x1p-1074,             // the smallest subnormal
    0x1.6280000000001p+9,  // the double above 709: e is finite
    0x1.62e42fe102c84p+9,  // SLEEF's exponential overflows from here
    0x1.62e42fefa39f0p+9,  // the C library's from here
    710.0,                 // e overflows: both from h = _exp(x/2)
    0x1.633ce8fb9f87dp+9,  // the largest argument of a finite cosh
    0x1.633ce8fb9f87ep+9,  // the next one overflows
    std::numeric_limits<double>::infinity(),
    -0x1.6200000000001p+9,  // the double below -708: e is normal
    -0x1.6232bdd7abcd3p+9,  // where e turns subnormal
    -708.5,                 // e subnormal: both from h
    -746.0,                 // e is +0
    -std::numeric_limits<double>::infinity(),
};

// Lengths around a block of 2, 4 or 8 lanes, around one and two chunks, and
// with a partial last chunk.
inline const size_t kLengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 63, 64, 65, 127, 128, 129, 200};

// Calls test(x, what) on each array; `what` says how it was made.
template <class Test>
void for_each_array(Test test) {
  constexpr size_t kExpCount = sizeof kFromExp / sizeof kFromExp[0];
  for (const size_t n : kLengths) {
    std::vector<double> run(n);
    for (size_t i = 0; i < n; ++i) run[i] = kFromExp[i % kExpCount];
    const std::string length = "n " + std::to_string(n);
    test(run, length + ", every argument from _exp");
    for (const double other : kOtherPaths) {
      for (size_t at = 0; at < n; ++at) {
        std::vector<double> x = run;
        x[at] = other;
        test(x, length + ", " + describe(other) + " at " + std::to_string(at));
      }
    }
    const auto repeat_each = [&](const auto& table) {
      for (const double v : table) test(std::vector<double>(n, v), length + ", all " + describe(v));
    };
    repeat_each(kFromExp);
    repeat_each(kOtherPaths);
  }
  constexpr size_t kChunk = 64;
  const size_t kPositions[][2] = {{0, 1}, {63, 0}, {5, 62}};  // in the first and second chunk
  for (const size_t n : {size_t{128}, size_t{129}, size_t{200}}) {
    std::vector<double> run(n);
    for (size_t i = 0; i < n; ++i) run[i] = kFromExp[i % kExpCount];
    for (const double first : kOtherPaths) {
      for (const double second : kOtherPaths) {
        for (const auto& at : kPositions) {
          std::vector<double> x = run;
          x[at[0]] = first;
          x[kChunk + at[1]] = second;
          test(x, "n " + std::to_string(n) + ", " + describe(first) + " at " +
                      std::to_string(at[0]) + ", " + describe(second) + " at " +
                      std::to_string(kChunk + at[1]));
        }
      }
    }
  }
}

}  // namespace cchsh_chunks

#endif  // TAVRIN_TESTS_CCHSH_CHUNKS_H
