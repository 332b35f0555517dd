// SPDX-License-Identifier: MIT
// tavrin_cis and tavrin_cis_n against a loop of the C library's sincos
// (glibc's) storing the same complex results, over the same arguments in
// the same process.
//
//   libc_sincos_<r>/n   w[i] = cos x[i] + i sin x[i] from glibc's sincos
//   scalar_<r>/n        w[i] = tavrin_cis(x[i])
//   layer_<r>/n         w[i] from the layer's _sincos called directly: the
//                       floor of tavrin_cis
//   batch_<r>/n         tavrin_cis_n on the target chosen for this CPU
//   target_<T>/<r>/n    tavrin_cis_n with dispatch restricted to target T
//   short_scalar/n, short_batch/n
//                       arrays of 1 to 16 elements, for the length below
//                       which tavrin_cis_n takes the scalar function
//
// Regions r: phase, x uniform in [-pi, pi]; wide, x uniform in [-1e5, 1e5].
// n is 4096 or 10^6; each iteration takes the next of several arrays of
// fresh arguments made before the timing (16 of 4096, 2 of 10^6; the short
// arrays the next n of 4096), since one array repeated is one a branch
// predictor can learn.
#include <benchmark/benchmark.h>
#include <math.h>

#include <complex>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "mathlib.h"
#include "tavrin_complex.h"

#if TAVRIN_SUBR_HAVE_HWY
#include <hwy/targets.h>
#endif

#include "bench_support.h"

namespace {

using complex = std::complex<double>;
constexpr double kPi = 0x1.921fb54442d18p+1;

struct Pool {
  size_t n = 0;
  std::vector<std::vector<double>> x;
  const std::vector<double>& next(std::int64_t iteration) const {
    return x[static_cast<size_t>(iteration % static_cast<std::int64_t>(x.size()))];
  }
};

const Pool& pool(const std::string& region, size_t n) {
  static std::map<std::string, Pool> pools;
  Pool& p = pools[region + "/" + std::to_string(n)];
  if (p.n != 0) return p;
  p.n = n;
  const double bound = region == "phase" ? kPi : 1e5;
  const size_t count = n <= 4096 ? 16 : 2;
  bench_support::Rng rng{0xC15u + n};
  for (size_t j = 0; j < count; ++j) {
    std::vector<double> x(n);
    for (double& v : x) v = rng.uniform(-bound, bound);
    p.x.push_back(std::move(x));
  }
  return p;
}

complex libc_cis(double x) {
  double s, c;
#if defined(__GLIBC__)
  sincos(x, &s, &c);
#else
  s = sin(x);
  c = cos(x);
#endif
  return {c, s};
}

complex layer_cis(double x) {
  double s, c;
  _sincos(x, &s, &c);
  return {c, s};
}

template <class F>
void loop(benchmark::State& state, const Pool& p, F f) {
  std::vector<complex> w(p.n);
  std::int64_t k = 0;
  for (auto _ : state) {
    const std::vector<double>& x = p.next(k++);
    for (size_t i = 0; i < p.n; ++i) w[i] = f(x[i]);
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.n));
}

void batch(benchmark::State& state, const Pool& p) {
  std::vector<complex> w(p.n);
  std::int64_t k = 0;
  for (auto _ : state) {
    tavrin_cis_n(p.n, p.next(k++).data(), w.data());
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.n));
}

// n elements at a time, the next n of 4096 fresh arguments each iteration.
void short_arrays(benchmark::State& state, bool vector) {
  const size_t n = static_cast<size_t>(state.range(0));
  const std::vector<double>& x = pool("phase", 4096).x[0];
  complex w[16];
  size_t at = 0;
  for (auto _ : state) {
    if (at + n > x.size()) at = 0;
    if (vector) {
      tavrin_cis_n(n, x.data() + at, w);
    } else {
      for (size_t i = 0; i < n; ++i) w[i] = tavrin_cis(x[at + i]);
    }
    at += n;
    benchmark::DoNotOptimize(w);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

void register_all() {
  for (const std::string r : {"phase", "wide"}) {
    for (const size_t n : {size_t{4096}, size_t{1000000}}) {
      const std::string tail = r + "/" + std::to_string(n);
      const auto add = [&](const std::string& name, auto body) {
        benchmark::RegisterBenchmark(name.c_str(),
                                     [r, n, body](benchmark::State& s) { body(s, pool(r, n)); });
      };
      add("libc_sincos_" + tail, [](benchmark::State& s, const Pool& p) { loop(s, p, libc_cis); });
      add("scalar_" + tail, [](benchmark::State& s, const Pool& p) { loop(s, p, tavrin_cis); });
      add("layer_" + tail, [](benchmark::State& s, const Pool& p) { loop(s, p, layer_cis); });
      add("batch_" + tail, [](benchmark::State& s, const Pool& p) { batch(s, p); });
#if TAVRIN_SUBR_HAVE_HWY
      for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        add("target_" + std::string(hwy::TargetName(target)) + "/" + tail,
            [target](benchmark::State& s, const Pool& p) {
              bench_support::on_target(target, [&] { batch(s, p); });
            });
      }
#endif
    }
  }
  benchmark::RegisterBenchmark("short_scalar", [](benchmark::State& s) {
    short_arrays(s, false);
  })->DenseRange(1, 16);
  benchmark::RegisterBenchmark("short_batch", [](benchmark::State& s) {
    short_arrays(s, true);
  })->DenseRange(1, 16);
}

// Registered before main (benchmark_main's), as BENCHMARK registers.
const bool kRegistered = (register_all(), true);

}  // namespace
