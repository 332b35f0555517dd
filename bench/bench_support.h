// SPDX-License-Identifier: MIT
// What the benchmarks share: the generator of their fresh arguments, the
// timed loop over a pool of them, and a run with Highway's dispatch
// restricted to one target.
#ifndef TAVRIN_BENCH_SUPPORT_H
#define TAVRIN_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#if TAVRIN_SUBR_HAVE_HWY
#include <hwy/targets.h>
#endif

namespace bench_support {

// A 64-bit linear congruential generator: its top 53 bits as a double in
// [0, 1), the same arguments on every run.
struct Rng {
  std::uint64_t s;
  double unit() {
    s = s * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(s >> 11) * 0x1p-53;
  }
  double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
  double sign(double x) { return unit() < 0.5 ? -x : x; }
};

// Each iteration body(z, out) over the next array z of the pool, out
// holding one Out per element; the items are the elements.
template <class Out, class In, class Body>
void over_pool(benchmark::State& state, const std::vector<std::vector<In>>& pool, Body body) {
  const std::size_t n = pool[0].size();
  std::vector<Out> out(n);
  std::size_t k = 0;
  for (auto _ : state) {
    body(pool[k++ % pool.size()], out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

#if TAVRIN_SUBR_HAVE_HWY
// run() with dispatch restricted to the target, then restored.
template <class Run>
void on_target(std::int64_t target, Run run) {
  hwy::SetSupportedTargetsForTest(target);
  hwy::GetChosenTarget().DeInit();
  run();
  hwy::SetSupportedTargetsForTest(0);
  hwy::GetChosenTarget().DeInit();
}
#endif

}  // namespace bench_support

#endif  // TAVRIN_BENCH_SUPPORT_H
