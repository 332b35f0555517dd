// SPDX-License-Identifier: MIT
// The complex functions' batch forms against the scalar functions, bit for
// bit, on every instruction set the library can dispatch to and this CPU runs
// (each in turn, the portable fallback included): over inputs of every path,
// at every length 0..40 from misaligned starts, in place and not, with guards
// around the outputs, with each special value and each rare path in every
// lane position among elements of the other paths, and with n = 0.
// Built over the library's layer and, as "sleef.", over SLEEF's, whose
// kernels call SLEEF's vector sincos and exp: there the same comparison shows
// that their lanes have the scalar layer's bits.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "support/bits.h"
#include "support/complex_functions.h"
#include "support/complex_inputs.h"
#include "support/dispatch_targets.h"

namespace {

using complex = std::complex<double>;
using complex_functions::describe;
using complex_functions::Function;
using complex_functions::kFunctions;
using complex_functions::same_bits;

using complex_inputs::all_inputs;
using complex_inputs::kPathInputs;
using complex_inputs::special_inputs;

// Written around the outputs: still there afterwards, or a store strayed.
constexpr double kGuard = -777.0;

// Element by element against the scalar function; the first few differences.
void expect_scalar_bits(const Function& f, const std::vector<complex>& z, const complex* w,
                        const char* what) {
  int reported = 0;
  for (size_t i = 0; i < z.size() && reported < 5; ++i) {
    const complex expected = f.scalar(z[i]);
    if (!same_bits(expected, w[i])) {
      ++reported;
      ADD_FAILURE() << f.name << " " << what << " element " << i << " of " << z.size() << ", input "
                    << describe(z[i]) << ": " << describe(w[i]) << ", expected "
                    << describe(expected);
    }
  }
}

TEST(ComplexBatchMatchesScalar, InputsOfEveryPath) {
  const std::vector<complex> z = all_inputs();
  for_each_target([&] {
    for (const Function& f : kFunctions) {
      std::vector<complex> w(z.size(), complex(kGuard, kGuard));
      f.batch(z.size(), z.data(), w.data());
      expect_scalar_bits(f, z, w.data(), "apart");
      std::vector<complex> in_place = z;
      f.batch(in_place.size(), in_place.data(), in_place.data());
      expect_scalar_bits(f, z, in_place.data(), "in place");
    }
  });
}

// ---- every length from every start ---------------------------------------

constexpr size_t kMaxLength = 40;
constexpr size_t kMaxStart = 7;  // doubles past a 64-byte boundary

// A 64-byte aligned buffer of doubles holding complex numbers from an
// offset of `start` doubles (odd starts misalign the complex array itself),
// with guards in every other slot.
struct Guarded {
  alignas(64) double v[2 * kMaxLength + kMaxStart + 8];
  Guarded() {
    for (double& x : v) x = kGuard;
  }
  complex* at(size_t start) { return reinterpret_cast<complex*>(v + start); }
  void expect_guards(size_t start, size_t n, const char* what) const {
    for (size_t i = 0; i < sizeof v / sizeof v[0]; ++i) {
      if (i < start || i >= start + 2 * n) {
        EXPECT_SAME_BITS(kGuard, v[i]) << what << " slot " << i;
      }
    }
  }
};

TEST(ComplexBatchMatchesScalar, EveryLengthFromEveryStart) {
  // Paths and special values side by side, then the random inputs.
  std::vector<complex> pool = all_inputs();
  for_each_target([&] {
    for (const Function& f : kFunctions) {
      for (size_t start = 0; start <= kMaxStart; ++start) {
        for (size_t n = 0; n <= kMaxLength; ++n) {
          SCOPED_TRACE(std::string(f.name) + ", start " + std::to_string(start) + ", n " +
                       std::to_string(n));
          // A different stretch of the pool for each length.
          const std::vector<complex> z(pool.begin() + 3 * n, pool.begin() + 3 * n + n);
          Guarded in, out;
          for (size_t i = 0; i < n; ++i) in.at(start)[i] = z[i];
          Guarded same = in;
          f.batch(n, in.at(start), out.at(start));
          f.batch(n, same.at(start), same.at(start));
          expect_scalar_bits(f, z, out.at(start), "apart");
          expect_scalar_bits(f, z, same.at(start), "in place");
          out.expect_guards(start, n, "w");
          same.expect_guards(start, n, "in place");
        }
      }
    }
  });
}

// ---- each odd element in every lane position ------------------------------

// Arrays of one path's elements (the background) with one element of another
// path, or a special value, at each position in turn: each lane gets its own
// path's values whichever lane it is in and whatever its neighbours take.
// 24 positions cover three vectors of the widest target; 300 elements cross
// chunks.
TEST(ComplexBatchMatchesScalar, EachOddElementInEveryPosition) {
  const complex backgrounds[] = {
      {0.75, 0.9}, {1.5707963267948966, 1e-9}, {2.0, 30.0}, {710.0, 0.5}};
  std::vector<complex> odd(std::begin(kPathInputs), std::end(kPathInputs));
  for (const complex& z : special_inputs()) odd.push_back(z);
  for_each_target([&] {
    for (const Function& f : kFunctions) {
      for (const complex& background : backgrounds) {
        for (const complex& one : odd) {
          for (size_t position = 0; position < 24; ++position) {
            std::vector<complex> z(24, background);
            z[position] = one;
            std::vector<complex> w(z.size());
            f.batch(z.size(), z.data(), w.data());
            expect_scalar_bits(f, z, w.data(), "odd element");
          }
          // Every seventh element odd across chunk boundaries.
          std::vector<complex> z(300, background);
          for (size_t i = 3; i < z.size(); i += 7) z[i] = one;
          std::vector<complex> w(z.size());
          f.batch(z.size(), z.data(), w.data());
          expect_scalar_bits(f, z, w.data(), "every seventh");
        }
      }
    }
  });
}

// n = 0 reads and writes nothing: null pointers are accepted, and given
// arrays are left as they were.
TEST(ComplexBatchMatchesScalar, EmptyArraysTouchNothing) {
  for_each_target([] {
    for (const Function& f : kFunctions) {
      f.batch(0, nullptr, nullptr);
      Guarded a, b;
      f.batch(0, a.at(0), b.at(0));
      f.batch(0, a.at(0), a.at(0));
      a.expect_guards(0, 0, f.name);
      b.expect_guards(0, 0, f.name);
    }
  });
}

}  // namespace
