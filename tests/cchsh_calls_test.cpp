// SPDX-License-Identifier: MIT
// _cchsh against a recording stand-in of the math-library layer: which
// function it calls, with exactly which argument bits, in which order it
// stores the two outputs, and that each output is written once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "mathlib.h"
#include "support/bits.h"
#include "support/cchsh_chunks.h"
#include "support/dispatch_targets.h"
#include "support/recording_mathlib.h"
#include "tavrin_subr.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// No result of these tests can be this value: an output still holding it has
// not been written.
constexpr double kUnwritten = -12345.0;

struct Expected {
  const char* function;
  double arg;
};

struct PathCase {
  double x;
  std::vector<Expected> calls;
  const char* why;
};

const double kAboveHalf = std::nextafter(0.5, 1.0);

const PathCase kPaths[] = {
    {0.0, {{"_cosh", 0.0}, {"_sinh", 0.0}}, "+0: first path"},
    {-0.0, {{"_cosh", -0.0}, {"_sinh", -0.0}}, "-0 reaches _cosh and _sinh as -0, not as |x|"},
    {0.5, {{"_cosh", 0.5}, {"_sinh", 0.5}}, "the bound itself takes the first path"},
    {-0.5, {{"_cosh", -0.5}, {"_sinh", -0.5}}, "so does -0.5, passed as -0.5"},
    {kAboveHalf, {{"_exp", kAboveHalf}}, "the next double above 0.5: one exponential"},
    {-kAboveHalf, {{"_exp", -kAboveHalf}}, "below -0.5: _exp of the argument itself"},
    {kNaN, {{"_exp", kNaN}}, "NaN fails |x| <= 0.5 and takes the second path"},
    {20.0, {{"_exp", 20.0}}, "second path"},
    {-708.0, {{"_exp", -708.0}}, "e^-708 is normal: one exponential"},
    {-708.5, {{"_exp", -708.5}, {"_exp", -354.25}}, "e^-708.5 is subnormal: e^(x/2) instead"},
    {-746.0, {{"_exp", -746.0}, {"_exp", -373.0}}, "_exp underflows to +0: e^(x/2) instead"},
    {-800.0, {{"_exp", -800.0}, {"_exp", -400.0}}, "past the band 0.5/h/h overflows too"},
    {kInf, {{"_exp", kInf}}, "+inf: _exp(+inf) is +inf and no second call"},
    {-kInf, {{"_exp", -kInf}, {"_exp", -kInf}}, "-inf: _exp gives +0, then +0 again"},
    {710.0, {{"_exp", 710.0}, {"_exp", 355.0}}, "_exp overflows for a finite x: e^(x/2) squared"},
    {800.0, {{"_exp", 800.0}, {"_exp", 400.0}}, "past the band the square overflows too"},
};

// Which functions are called, with which argument bits; and the outputs hold
// nothing before their values are known: on the first path the cosine is
// stored before _sinh is called, on the second nothing is stored before the
// last call. Afterwards each holds its final value.
TEST(CchshCalls, CallsTheLayerWithTheArgumentItselfAndStoresOnce) {
  for (const PathCase& c : kPaths) {
    SCOPED_TRACE(c.why);
    double ch = kUnwritten, sh = kUnwritten;
    recording::start(&ch, &sh);
    _cchsh(c.x, &ch, &sh);
    const std::vector<MathCall>& calls = recording::calls();
    ASSERT_EQ(c.calls.size(), calls.size());
    const bool first_path = calls[0].function == "_cosh";
    for (size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE("call " + std::to_string(i));
      EXPECT_EQ(c.calls[i].function, calls[i].function);
      EXPECT_EQ(bits_of(c.calls[i].arg), calls[i].arg_bits);
      EXPECT_SAME_BITS(kUnwritten, calls[i].sinh_slot);
      if (first_path && i == 1) {
        EXPECT_SAME_BITS(ch, calls[i].cosh_slot) << "cosine stored before _sinh is called";
      } else {
        EXPECT_SAME_BITS(kUnwritten, calls[i].cosh_slot);
      }
    }
    EXPECT_NE(kUnwritten, ch);
    EXPECT_NE(kUnwritten, sh);
  }
}

// With the layer's results fixed, the second path's arithmetic is exact and
// the order of the two stores shows through one location given for both.
struct StoreCase {
  double x;
  const char* function;  // the layer function given a fixed result
  double result;
  double cosh_expected, sinh_expected, shared_expected;
  const char* why;
};

const StoreCase kStores[] = {
    {0.25, "_cosh", 11.0, 11.0, std::sinh(0.25), std::sinh(0.25),
     "first path: cosine stored first, the sine last"},
    {1.0, "_exp", 4.0, 2.125, 1.875, 2.125,
     "second path: e = 2, ei = 0.125; sine first, cosine last"},
    {-1.0, "_exp", 0.25, 2.125, -1.875, 2.125, "second path below zero: e = 0.125, ei = 2"},
    {-720.0, "_exp", 0.0, kInf, -kInf, kInf, "_exp gives +0 twice: ei = (0.5 / 0) / 0 = +inf"},
    {kNaN, "_exp", kNaN, kNaN, kNaN, kNaN, "NaN from _exp propagates to both"},
};

TEST(CchshCalls, SecondPathArithmeticAndStoreOrder) {
  for (const StoreCase& c : kStores) {
    SCOPED_TRACE(c.why);
    double ch = kUnwritten, sh = kUnwritten;
    recording::start(&ch, &sh);
    recording::set_result(c.function, c.result);
    _cchsh(c.x, &ch, &sh);
    EXPECT_SAME_BITS(c.cosh_expected, ch);
    EXPECT_SAME_BITS(c.sinh_expected, sh);

    double shared = kUnwritten;
    recording::start(&shared, &shared);
    recording::set_result(c.function, c.result);
    _cchsh(c.x, &shared, &shared);
    EXPECT_SAME_BITS(c.shared_expected, shared);
  }
}

// In the overflow band both outputs are (0.5 h) h with h = _exp(x / 2).
TEST(CchshCalls, OverflowBandSquaresTheHalfExponential) {
  double ch = kUnwritten, sh = kUnwritten;
  recording::start(&ch, &sh);
  recording::set_result("_exp", kInf);  // both calls overflow: the square is +inf
  _cchsh(709.5, &ch, &sh);
  ASSERT_EQ(2u, recording::calls().size());
  EXPECT_EQ(bits_of(354.75), recording::calls()[1].arg_bits);
  EXPECT_SAME_BITS(kInf, ch);
  EXPECT_SAME_BITS(kInf, sh);

  // The C library's exponential, as the stand-in gives it at run time (a
  // constant std::exp(355.0) is folded by the compiler, correctly rounded,
  // which is 2 ulp from i686's run-time exp).
  recording::start(&ch, &sh);
  const double h = _exp(355.0);
  _cchsh(710.0, &ch, &sh);  // exp(710) overflows, exp(355) does not
  EXPECT_SAME_BITS((0.5 * h) * h, ch);
  EXPECT_SAME_BITS((0.5 * h) * h, sh);
}

// Below -708 the first exponential decides: below the smallest normal double
// (subnormal, or +0 as under flush-to-zero) both values come from a second
// call with x/2 as ei = (0.5/h)/h, stored as the sine -ei first and the
// cosine ei last; from 2^-1022 up, and for NaN, the usual path.
struct BandCase {
  std::vector<double> exp_results;  // what the calls of _exp return, in turn
  double cosh_expected, sinh_expected;
  const char* why;
};

const BandCase kBandCases[] = {
    {{0x1p-1023, 0x1p-512}, 0x1p1023, -0x1p1023, "subnormal e: ei = (0.5 / 2^-512) / 2^-512"},
    {{0.0, 0x1p-512}, 0x1p1023, -0x1p1023, "e flushed to +0 gives the same"},
    // 0.5 / (h * h) would round to 0x1.fa53f26f8811ap+1018.
    {{0x1p-1030, 3e-154},
     0x1.fa53f26f8811bp+1018,
     -0x1.fa53f26f8811bp+1018,
     "two divisions by h in turn, not one by h * h"},
    {{0x1p-1022}, 0x1p1021, -0x1p1021, "the smallest normal is not below it: 0.5/e and e/2"},
    {{kNaN}, kNaN, kNaN, "a NaN exponential does not qualify"},
};

TEST(CchshCalls, BelowNormalBandTakesTheHalfExponential) {
  constexpr double x = -709.0;
  for (const BandCase& c : kBandCases) {
    SCOPED_TRACE(c.why);
    double ch = kUnwritten, sh = kUnwritten;
    recording::start(&ch, &sh);
    recording::set_results("_exp", c.exp_results);
    _cchsh(x, &ch, &sh);
    const std::vector<MathCall>& calls = recording::calls();
    const bool halved = c.exp_results.size() == 2;
    ASSERT_EQ(c.exp_results.size(), calls.size());
    EXPECT_EQ(bits_of(x), calls[0].arg_bits);
    if (halved) {
      EXPECT_EQ(bits_of(0.5 * x), calls[1].arg_bits);
    }
    EXPECT_SAME_BITS(c.cosh_expected, ch);
    EXPECT_SAME_BITS(c.sinh_expected, sh);

    // One location for both: the cosine is stored last.
    double shared = kUnwritten;
    recording::start(&shared, &shared);
    recording::set_results("_exp", c.exp_results);
    _cchsh(x, &shared, &shared);
    EXPECT_SAME_BITS(c.cosh_expected, shared);
  }
}

// The batch form asks the layer exactly what the scalar routine asks: element
// after element, the same functions with the same argument bits. First a run
// of arguments that all take one _exp(x) (more than a chunk of them), then
// every path side by side; whole, shortened to a partial block, and short.
TEST(CchshCalls, BatchMakesTheScalarCallsElementByElement) {
  using Call = std::pair<std::string, std::uint64_t>;
  std::vector<double> x;
  for (int i = 0; i < 150; ++i) x.push_back((i % 2 ? 1.0 : -1.0) * (0.75 + i / 8.0));
  for (int round = 0; round < 3; ++round) {
    for (const PathCase& c : kPaths) x.push_back(c.x);
  }
  std::vector<std::vector<Call>> per_element;
  for (const double xi : x) {
    double ch, sh;
    recording::start(nullptr, nullptr);
    _cchsh(xi, &ch, &sh);
    per_element.emplace_back();
    for (const MathCall& call : recording::calls()) {
      per_element.back().emplace_back(call.function, call.arg_bits);
    }
  }
  for_each_target([&] {
    for (const size_t n : {x.size(), x.size() - 5, size_t{3}}) {
      SCOPED_TRACE("n " + std::to_string(n));
      std::vector<Call> expected;
      for (size_t i = 0; i < n; ++i) {
        expected.insert(expected.end(), per_element[i].begin(), per_element[i].end());
      }
      std::vector<double> ch(n), sh(n);
      recording::start(nullptr, nullptr);
      _cchsh_n(n, x.data(), ch.data(), sh.data());
      std::vector<Call> actual;
      for (const MathCall& call : recording::calls()) {
        actual.emplace_back(call.function, call.arg_bits);
      }
      EXPECT_EQ(expected, actual);
    }
  });
}

// Over arrays whose chunks are of each kind, the batch form makes the scalar
// routine's calls element after element and gives its values: a chunk taken
// for one of e = _exp(x) alone when an argument takes another path shows in
// the calls even where the values agree (at +-0.5, _cosh and _sinh give the
// bits of the pair from e).
TEST(CchshCalls, BatchCallsInChunksOfEachKind) {
  using Call = std::pair<std::string, std::uint64_t>;
  struct Scalar {
    std::vector<Call> calls;
    double c, s;
  };
  const auto scalar = [](double x) {
    Scalar r;
    recording::start(nullptr, nullptr);
    _cchsh(x, &r.c, &r.s);
    for (const MathCall& call : recording::calls())
      r.calls.emplace_back(call.function, call.arg_bits);
    return r;
  };
  for_each_target([&] {
    int failures = 0;  // the first few arrays that differ
    cchsh_chunks::for_each_array([&](const std::vector<double>& x, const std::string& what) {
      if (failures >= 5) return;
      std::vector<Scalar> expected;
      for (const double xi : x) expected.push_back(scalar(xi));
      std::vector<double> c(x.size()), s(x.size());
      recording::start(nullptr, nullptr);
      _cchsh_n(x.size(), x.data(), c.data(), s.data());
      const std::vector<MathCall>& calls = recording::calls();
      size_t k = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        std::vector<Call> made;
        for (size_t j = 0; j < expected[i].calls.size() && k < calls.size(); ++j, ++k) {
          made.emplace_back(calls[k].function, calls[k].arg_bits);
        }
        const bool same_values = same_bits(expected[i].c, c[i]) && same_bits(expected[i].s, s[i]);
        if (made != expected[i].calls || !same_values) {
          ++failures;
          ADD_FAILURE() << what << ": element " << i << " (" << describe(x[i]) << ") made "
                        << made.size() << " calls, first "
                        << (made.empty() ? std::string("none") : made[0].first) << ", expected "
                        << expected[i].calls.size() << ", first " << expected[i].calls[0].first
                        << (same_values ? "" : "; and other values");
          return;
        }
      }
      if (k != calls.size()) {
        ++failures;
        ADD_FAILURE() << what << ": " << calls.size() - k << " calls more than the scalar routine";
      }
    });
  });
}

}  // namespace
