// SPDX-License-Identifier: MIT
// The batch entry points against the scalar routines, bit for bit, on every
// instruction set the library can dispatch to and this CPU runs (each in turn,
// the portable fallback included): over the digest's inputs, at every length
// 0..40 from misaligned starts, in place and not, with n = 0, and _cchsh_n
// over arrays whose chunks are of each kind. Then the name of the target the
// dispatch chose.
#include <gtest/gtest.h>

#include <cfenv>
#include <complex>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/bits.h"
#include "support/cchsh_chunks.h"
#include "support/digest_inputs.h"
#include "support/dispatch_targets.h"
#include "tavrin_subr.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Written around the outputs: still there afterwards, or a store strayed.
constexpr double kGuard = -777.0;

// Compares element by element; reports the first few differences only.
template <class Input>
void expect_all_same_bits(const std::vector<Input>& inputs, const std::vector<double>& expected,
                          const double* actual, const char* what) {
  int reported = 0;
  for (size_t i = 0; i < expected.size() && reported < 5; ++i) {
    if (!same_bits(expected[i], actual[i])) {
      ++reported;
      ADD_FAILURE() << what << " element " << i << " (input " << describe(std::real(inputs[i]))
                    << ", " << describe(std::imag(inputs[i])) << "): " << describe(actual[i])
                    << ", expected " << describe(expected[i]);
    }
  }
}

// ---- the digest's inputs, whole arrays ----------------------------------

TEST(BatchMatchesScalar, RedupiOnTheDigestInputs) {
  const std::vector<double> x = digest_inputs::redupi_inputs();
  std::vector<double> expected(x.size());
  for (size_t i = 0; i < x.size(); ++i) expected[i] = _redupi(x[i]);
  for_each_target([&] {
    std::vector<double> r(x.size(), kGuard);
    _redupi_n(x.size(), x.data(), r.data());
    expect_all_same_bits(x, expected, r.data(), "r");
    std::vector<double> in_place = x;
    _redupi_n(in_place.size(), in_place.data(), in_place.data());
    expect_all_same_bits(x, expected, in_place.data(), "in place");
  });
}

TEST(BatchMatchesScalar, CtansOnTheDigestInputs) {
  const std::vector<std::complex<double>> z = digest_inputs::ctans_inputs();
  std::vector<double> expected(z.size());
  for (size_t i = 0; i < z.size(); ++i) expected[i] = _ctans(z[i]);
  for_each_target([&] {
    std::vector<double> d(z.size(), kGuard);
    _ctans_n(z.size(), z.data(), d.data());
    expect_all_same_bits(z, expected, d.data(), "d");
  });
}

TEST(BatchMatchesScalar, CchshOnTheDigestInputs) {
  const std::vector<double> x = digest_inputs::cchsh_inputs();
  std::vector<double> cosh_expected(x.size()), sinh_expected(x.size());
  for (size_t i = 0; i < x.size(); ++i) _cchsh(x[i], &cosh_expected[i], &sinh_expected[i]);
  for_each_target([&] {
    std::vector<double> c(x.size(), kGuard), s(x.size(), kGuard);
    _cchsh_n(x.size(), x.data(), c.data(), s.data());
    expect_all_same_bits(x, cosh_expected, c.data(), "cosh");
    expect_all_same_bits(x, sinh_expected, s.data(), "sinh");
    std::vector<double> c_in_x = x;
    _cchsh_n(x.size(), c_in_x.data(), c_in_x.data(), s.data());
    expect_all_same_bits(x, cosh_expected, c_in_x.data(), "cosh over x");
    expect_all_same_bits(x, sinh_expected, s.data(), "sinh beside cosh over x");
    std::vector<double> s_in_x = x;
    _cchsh_n(x.size(), s_in_x.data(), c.data(), s_in_x.data());
    expect_all_same_bits(x, cosh_expected, c.data(), "cosh beside sinh over x");
    expect_all_same_bits(x, sinh_expected, s_in_x.data(), "sinh over x");
  });
}

// ---- every length from every start ---------------------------------------

// Arguments that take different paths side by side in one block of lanes:
// each routine's specials first, then a spread of the digest's inputs.
const double kRedupiMixed[] = {
    0.0,  -0.0,  1.5707963267948966, 1.5707963267948963, 1e10, -1e10, kInf, kNaN, -kInf, 6.7e9,
    -3.0, 100.0, 0x1p-1074};
const std::complex<double> kCtansMixed[] = {
    {0.0, 0.0},                  // X = Y = 0: the stop quotient is NaN after one pass
    {1.5707963267948966, 1e-9},  // near the pole: one pass
    {0.75, 0.9},                 // the unit square: six passes
    {0.0, 38.0},                 // many passes
    {0.25, 0.25},                // X = Y
    {kNaN, 1.0},
    {1.0, kInf},
    {kInf, 0.5},
    {0.0, 39.0},    // Y^m overflows
    {1e10, 0.5},    // saturated reduction
    {1.0, 1e-300},  // tiny imaginary part
    {-2.5, -0.125},
    {3.0, 20.0}};
const double kCchshMixed[] = {
    0.0, -0.0, 0.5, -0.5, 0.75, -0.75, 20.0, 710.0, -709.0, 800.0, -746.0, kInf, -kInf, kNaN,
    -710.4, 708.5, 0.25, -1e-300, 709.5, -708.2, 1.0,
    // SLEEF's exponential overflows from 709.7827111495576,
    // the C library's from 709.782712893384: on either side
    // of both
    0x1.62e42fe102c83p+9, 0x1.62e42fe102c84p+9, 0x1.62e42fefa39efp+9, 0x1.62e42fefa39f0p+9,
    // where e^x turns subnormal, and the smallest subnormal
    -0x1.6232bdd7abcd2p+9, -0x1.6232bdd7abcd3p+9, -0x1.74910d52d3051p+9, -0x1.74910d52d3052p+9};

// The mixed arguments, then digest inputs spread over their whole array:
// enough for the longest case from the furthest start.
template <class T, size_t kN>
std::vector<T> pool(const T (&mixed)[kN], const std::vector<T>& digest) {
  std::vector<T> v(mixed, mixed + kN);
  for (size_t i = 0; v.size() < 48; ++i) v.push_back(digest[(i * 104729u) % digest.size()]);
  return v;
}

constexpr size_t kMaxLength = 40;
constexpr size_t kMaxStart = 7;  // elements past a 64-byte boundary

// A 64-byte aligned buffer with guards around [start, start + n).
struct Guarded {
  alignas(64) double v[kMaxStart + kMaxLength + 8];
  Guarded() {
    for (double& x : v) x = kGuard;
  }
  double* at(size_t start) { return v + start; }
  void expect_guards(size_t start, size_t n, const char* what) const {
    for (size_t i = 0; i < sizeof v / sizeof v[0]; ++i) {
      if (i < start || i >= start + n) {
        EXPECT_SAME_BITS(kGuard, v[i]) << what << " slot " << i;
      }
    }
  }
};

TEST(BatchMatchesScalar, RedupiEveryLengthFromEveryStart) {
  const std::vector<double> x = pool(kRedupiMixed, digest_inputs::redupi_inputs());
  for_each_target([&] {
    for (size_t start = 0; start <= kMaxStart; ++start) {
      for (size_t n = 0; n <= kMaxLength; ++n) {
        SCOPED_TRACE("start " + std::to_string(start) + ", n " + std::to_string(n));
        Guarded in, out;
        for (size_t i = 0; i < n; ++i) in.at(start)[i] = x[i];
        _redupi_n(n, in.at(start), out.at(start));
        Guarded same = in;
        _redupi_n(n, same.at(start), same.at(start));
        for (size_t i = 0; i < n; ++i) {
          EXPECT_SAME_BITS(_redupi(x[i]), out.at(start)[i]) << "element " << i;
          EXPECT_SAME_BITS(_redupi(x[i]), same.at(start)[i]) << "in place, element " << i;
        }
        out.expect_guards(start, n, "r");
        same.expect_guards(start, n, "in place");
      }
    }
  });
}

TEST(BatchMatchesScalar, CtansEveryLengthFromEveryStart) {
  const std::vector<std::complex<double>> z = pool(kCtansMixed, digest_inputs::ctans_inputs());
  for_each_target([&] {
    for (size_t start = 0; start <= kMaxStart; ++start) {
      for (size_t n = 0; n <= kMaxLength; ++n) {
        SCOPED_TRACE("start " + std::to_string(start) + ", n " + std::to_string(n));
        // The complex array starts one double past alignment on odd starts.
        alignas(64) double raw[2 * (kMaxStart + kMaxLength) + 2];
        std::complex<double>* in = reinterpret_cast<std::complex<double>*>(raw + (start % 2));
        for (size_t i = 0; i < n; ++i) in[start / 2 + i] = z[i];
        Guarded out;
        _ctans_n(n, in + start / 2, out.at(start));
        for (size_t i = 0; i < n; ++i) {
          EXPECT_SAME_BITS(_ctans(z[i]), out.at(start)[i]) << "element " << i;
        }
        out.expect_guards(start, n, "d");
      }
    }
  });
}

TEST(BatchMatchesScalar, CchshEveryLengthFromEveryStart) {
  const std::vector<double> x = pool(kCchshMixed, digest_inputs::cchsh_inputs());
  enum { kApart, kCoshOverX, kSinhOverX };
  for_each_target([&] {
    for (int layout : {kApart, kCoshOverX, kSinhOverX}) {
      for (size_t start = 0; start <= kMaxStart; ++start) {
        for (size_t n = 0; n <= kMaxLength; ++n) {
          SCOPED_TRACE("layout " + std::to_string(layout) + ", start " + std::to_string(start) +
                       ", n " + std::to_string(n));
          Guarded in, c, s;
          for (size_t i = 0; i < n; ++i) in.at(start)[i] = x[i];
          Guarded& cosh_to = layout == kCoshOverX ? in : c;
          Guarded& sinh_to = layout == kSinhOverX ? in : s;
          _cchsh_n(n, in.at(start), cosh_to.at(start), sinh_to.at(start));
          for (size_t i = 0; i < n; ++i) {
            double ce, se;
            _cchsh(x[i], &ce, &se);
            EXPECT_SAME_BITS(ce, cosh_to.at(start)[i]) << "cosh, element " << i;
            EXPECT_SAME_BITS(se, sinh_to.at(start)[i]) << "sinh, element " << i;
          }
          cosh_to.expect_guards(start, n, "cosh");
          sinh_to.expect_guards(start, n, "sinh");
        }
      }
    }
  });
}

// ---- _cchsh_n's chunks ----------------------------------------------------

// Chunks whose every argument takes its pair from e, chunks with one argument
// of another path anywhere in them, one after the other.
TEST(BatchMatchesScalar, CchshChunksOfEachKind) {
  for_each_target([] {
    int failures = 0;  // the first few arrays that differ
    cchsh_chunks::for_each_array([&](const std::vector<double>& x, const std::string& what) {
      if (failures >= 5) return;
      std::vector<double> c(x.size(), kGuard), s(x.size(), kGuard);
      _cchsh_n(x.size(), x.data(), c.data(), s.data());
      for (size_t i = 0; i < x.size(); ++i) {
        double ce, se;
        _cchsh(x[i], &ce, &se);
        if (!same_bits(ce, c[i]) || !same_bits(se, s[i])) {
          ++failures;
          ADD_FAILURE() << what << ": element " << i << " (" << describe(x[i]) << ") gives cosh "
                        << describe(c[i]) << ", sinh " << describe(s[i]) << "; expected "
                        << describe(ce) << ", " << describe(se);
          break;
        }
      }
    });
  });
}

// n = 0 reads and writes nothing: null pointers are accepted, and given
// arrays are left as they were.
TEST(BatchMatchesScalar, EmptyArraysTouchNothing) {
  for_each_target([] {
    _redupi_n(0, nullptr, nullptr);
    _ctans_n(0, nullptr, nullptr);
    _cchsh_n(0, nullptr, nullptr, nullptr);
    Guarded a, b;
    const std::complex<double> z(1.0, 1.0);
    _redupi_n(0, a.at(0), b.at(0));
    _ctans_n(0, &z, b.at(0));
    _cchsh_n(0, a.at(0), a.at(1), b.at(0));
    a.expect_guards(0, 0, "a");
    b.expect_guards(0, 0, "b");
  });
}

#if TAVRIN_SUBR_HAVE_HWY
// The target Highway's dispatch chose for the kernels, read from its state
// after a batch call: the table index that the choice selects, as a target
// bit (the last index is the portable fallback). The library compiled the
// targets this file does (for_each_target checks it), so the index, read
// with this file's table layout, means the same target in both. With one
// target compiled the dispatch is a direct call, with no choice to record.
constexpr bool kOneTarget = (HWY_TARGETS & (HWY_TARGETS - 1)) == 0;

std::int64_t target_of_dispatch() {
  if (kOneTarget) return HWY_TARGETS;
  const size_t index = hwy::GetChosenTarget().GetIndex();
  if (index == HWY_MAX_DYNAMIC_TARGETS + 1) return HWY_TARGETS & (HWY_EMU128 | HWY_SCALAR);
  return std::int64_t{1} << (index - 1 + HWY_HIGHEST_TARGET_BIT + 1 - HWY_MAX_DYNAMIC_TARGETS);
}
#endif

// tavrin_subr_batch_target names the target whose kernels the batch forms
// run: the best this CPU supports without restriction, and under each
// restriction the one allowed.
// An element with a NaN beside ordinary and huge ones: the batch forms raise
// invalid where the scalar routines over the same elements do (where they
// compare or clamp the NaN quietly, neither does). Min and Max of a NaN, and
// SSE's and Arm's ordered comparisons, raise it.
TEST(BatchMatchesScalar, NanElementsRaiseTheScalarRoutinesInvalid) {
  const auto invalid_of = [](auto call) {
    std::feclearexcept(FE_ALL_EXCEPT);
    call();
    const int raised = std::fetestexcept(FE_INVALID);
    std::feclearexcept(FE_ALL_EXCEPT);
    return raised;
  };
  const std::vector<double> x = {1.0, kNaN, 0.3, -kNaN, 2.5,   1e300,
                                 0.7, 3.0,  0.1, 700.0, -kNaN, -720.0};
  std::vector<std::complex<double>> z;
  for (const double v : x) z.push_back({v, 0.5});
  for (const double v : x) z.push_back({0.5, v});
  const int redupi = invalid_of([&] {
    for (const double v : x) {
      const volatile double r = _redupi(v);
      (void)r;
    }
  });
  const int cchsh = invalid_of([&] {
    for (const double v : x) {
      double c, s;
      _cchsh(v, &c, &s);
    }
  });
  const int ctans = invalid_of([&] {
    for (const std::complex<double> v : z) {
      const volatile double d = _ctans(v);
      (void)d;
    }
  });
  for_each_target([&] {
    std::vector<double> r(x.size()), c(x.size()), s(x.size()), d(z.size());
    EXPECT_EQ(redupi, invalid_of([&] { _redupi_n(x.size(), x.data(), r.data()); })) << "_redupi_n";
    EXPECT_EQ(cchsh, invalid_of([&] { _cchsh_n(x.size(), x.data(), c.data(), s.data()); }))
        << "_cchsh_n";
    EXPECT_EQ(ctans, invalid_of([&] { _ctans_n(z.size(), z.data(), d.data()); })) << "_ctans_n";
  });
}

TEST(BatchTarget, NamesTheTargetTheDispatchChose) {
#if TAVRIN_SUBR_HAVE_HWY
  const double x = 1.0;
  double r;
  // The targets first: Highway 1.0.3's SupportedTargets() sets the dispatch's
  // choice from the targets it detects before it adds those of a vector
  // length (SVE_256 at 256 bits, SVE2_128 at 128), so that after it the
  // kernels run SVE or SVE2 (the same bits) until the next choice.
  const std::vector<std::int64_t> here = dispatch_targets::library_targets_here();
  ASSERT_FALSE(here.empty());
  hwy::GetChosenTarget().DeInit();
  _redupi_n(1, &x, &r);  // a kernel's dispatch makes the choice
  ASSERT_TRUE(kOneTarget || hwy::GetChosenTarget().IsInitialized());
  EXPECT_STREQ(hwy::TargetName(here.front()), hwy::TargetName(target_of_dispatch()));
  EXPECT_STREQ(hwy::TargetName(target_of_dispatch()), tavrin_subr_batch_target());
  for_each_target([&] {
    _redupi_n(1, &x, &r);
    EXPECT_STREQ(hwy::TargetName(target_of_dispatch()), tavrin_subr_batch_target());
  });
#else
  EXPECT_STREQ("scalar loops (built without Highway)", tavrin_subr_batch_target());
#endif
}

}  // namespace
