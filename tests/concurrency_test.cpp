// SPDX-License-Identifier: MIT
// Many threads call all three routines at once; each thread's results must
// match the single-threaded ones bit for bit. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <complex>
#include <thread>
#include <vector>

#include "support/bits.h"
#include "support/rng.h"
#include "tavrin_subr.h"

namespace {

struct Results {
  std::vector<double> redupi, ctans, cosh, sinh;
};

Results run(const std::vector<double>& xs, const std::vector<double>& ys, size_t start) {
  const size_t n = xs.size();
  Results r{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n),
            std::vector<double>(n)};
  // Each thread starts at its own offset so that the calls interleave.
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (start + k) % n;
    r.redupi[i] = _redupi(xs[i] * 1e4);
    r.ctans[i] = _ctans({xs[i], ys[i]});
    _cchsh(ys[i] * 40, &r.cosh[i], &r.sinh[i]);
  }
  return r;
}

TEST(Concurrency, EightThreadsMatchOneThread) {
  SplitMix64 rng(21);
  std::vector<double> xs(20000), ys(20000);
  for (size_t i = 0; i < xs.size(); ++i) {
    xs[i] = rng.uniform(-2, 2);
    ys[i] = rng.uniform(-20, 20);
  }
  const Results expected = run(xs, ys, 0);

  constexpr int kThreads = 8;
  std::vector<Results> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] { got[t] = run(xs, ys, t * xs.size() / kThreads); });
  }
  for (std::thread& th : threads) th.join();

  for (int t = 0; t < kThreads; ++t) {
    size_t mismatches = 0;
    for (size_t i = 0; i < xs.size(); ++i) {
      mismatches += !same_bits(expected.redupi[i], got[t].redupi[i]) +
                    !same_bits(expected.ctans[i], got[t].ctans[i]) +
                    !same_bits(expected.cosh[i], got[t].cosh[i]) +
                    !same_bits(expected.sinh[i], got[t].sinh[i]);
    }
    EXPECT_EQ(0u, mismatches) << "thread " << t;
  }
}

}  // namespace
