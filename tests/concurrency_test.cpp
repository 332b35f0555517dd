// SPDX-License-Identifier: MIT
// Many threads call all three routines, or their batch forms, at once; each
// thread's results must match the single-threaded scalar ones bit for bit.
// Run under ThreadSanitizer in CI.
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

// The same results from the batch entry points, one call each.
Results run_batch(const std::vector<double>& xs, const std::vector<double>& ys) {
  const size_t n = xs.size();
  std::vector<double> reduce(n), cchsh(n);
  std::vector<std::complex<double>> z(n);
  for (size_t i = 0; i < n; ++i) {
    reduce[i] = xs[i] * 1e4;
    z[i] = {xs[i], ys[i]};
    cchsh[i] = ys[i] * 40;
  }
  Results r{std::vector<double>(n), std::vector<double>(n), std::vector<double>(n),
            std::vector<double>(n)};
  _redupi_n(n, reduce.data(), r.redupi.data());
  _ctans_n(n, z.data(), r.ctans.data());
  _cchsh_n(n, cchsh.data(), r.cosh.data(), r.sinh.data());
  return r;
}

size_t mismatches(const Results& expected, const Results& got) {
  size_t count = 0;
  for (size_t i = 0; i < expected.redupi.size(); ++i) {
    count += !same_bits(expected.redupi[i], got.redupi[i]) +
             !same_bits(expected.ctans[i], got.ctans[i]) +
             !same_bits(expected.cosh[i], got.cosh[i]) + !same_bits(expected.sinh[i], got.sinh[i]);
  }
  return count;
}

struct Arguments {
  std::vector<double> xs, ys;
  Arguments() : xs(20000), ys(20000) {
    SplitMix64 rng(21);
    for (size_t i = 0; i < xs.size(); ++i) {
      xs[i] = rng.uniform(-2, 2);
      ys[i] = rng.uniform(-20, 20);
    }
  }
};

TEST(Concurrency, EightThreadsMatchOneThread) {
  const Arguments args;
  const std::vector<double>& xs = args.xs;
  const std::vector<double>& ys = args.ys;
  const Results expected = run(xs, ys, 0);

  constexpr int kThreads = 8;
  std::vector<Results> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] { got[t] = run(xs, ys, t * xs.size() / kThreads); });
  }
  for (std::thread& th : threads) th.join();

  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(0u, mismatches(expected, got[t])) << "thread " << t;
}

// The batch entry points from eight threads at once, the first batch calls
// of the process among them (the dispatch target is chosen then): each
// thread's results are the scalar calls' bits.
TEST(Concurrency, EightThreadsOfBatchCallsMatchTheScalarCalls) {
  const Arguments args;
  const Results expected = run(args.xs, args.ys, 0);
  constexpr int kThreads = 8;
  std::vector<Results> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] { got[t] = run_batch(args.xs, args.ys); });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(0u, mismatches(expected, got[t])) << "thread " << t;
}

}  // namespace
