// SPDX-License-Identifier: MIT
// tavrin_carg_n against a loop of the C library's carg (glibc's) and a loop
// of tavrin_carg over the same arguments in the same process: over 4096
// and 10^6 elements (/4096, /1000000), each iteration over the next of
// several arrays of fresh arguments made before the timing (16 of 4096, 2 of
// 10^6), so that no branch predictor learns one. The array form runs on the
// target chosen for this CPU (batch_carg) and on each dispatch target
// (target_<name>/carg).
//
// Regions: square, real and imaginary parts uniform in [-1, 1]; box, in
// [-1e6, 1e6]; wide, both parts 10^u with u uniform in [-300, 300] and
// random signs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_support.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;
using bench_support::Rng;

struct Pool {
  std::vector<std::vector<complex>> arrays;
  size_t n;
};

enum Region { kSquare, kBox, kWide };

complex draw(Rng& r, Region region) {
  switch (region) {
    case kSquare: {
      const double a = r.uniform(-1, 1);
      return {a, r.uniform(-1, 1)};
    }
    case kBox: {
      const double a = r.uniform(-1e6, 1e6);
      return {a, r.uniform(-1e6, 1e6)};
    }
    default: {
      const double a = r.sign(std::pow(10.0, r.uniform(-300, 300)));
      return {a, r.sign(std::pow(10.0, r.uniform(-300, 300)))};
    }
  }
}

Pool make_pool(size_t n, Region region) {
  Rng r{0x9E3779B97F4A7C15u + static_cast<std::uint64_t>(region)};
  Pool p{{}, n};
  const size_t count = n <= 4096 ? 16 : 2;
  for (size_t k = 0; k < count; ++k) {
    std::vector<complex> v(n);
    for (complex& z : v) z = draw(r, region);
    p.arrays.push_back(std::move(v));
  }
  return p;
}

// The C library's carg through a pointer the compiler cannot see through.
double (*volatile libc_carg)(complex) = [](complex z) { return std::arg(z); };

template <class F>
void run(benchmark::State& state, Region region, F f) {
  const Pool p = make_pool(static_cast<size_t>(state.range(0)), region);
  std::vector<double> out(p.n);
  size_t k = 0;
  for (auto _ : state) {
    f(p.arrays[k], out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    k = (k + 1) % p.arrays.size();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.n));
}

void batch(const std::vector<complex>& z, std::vector<double>& r) {
  tavrin_carg_n(z.size(), z.data(), r.data());
}
void loop_own(const std::vector<complex>& z, std::vector<double>& r) {
  for (size_t i = 0; i < z.size(); ++i) r[i] = tavrin_carg(z[i]);
}
void loop_libc(const std::vector<complex>& z, std::vector<double>& r) {
  const auto f = libc_carg;
  for (size_t i = 0; i < z.size(); ++i) r[i] = f(z[i]);
}

const char* const kRegionNames[] = {"square", "box", "wide"};

int register_all() {
  for (const Region region : {kSquare, kBox, kWide}) {
    const std::string suffix = std::string("carg_") + kRegionNames[region];
    benchmark::RegisterBenchmark(("batch_" + suffix).c_str(),
                                 [region](benchmark::State& s) { run(s, region, batch); })
        ->Arg(4096)
        ->Arg(1000000);
    benchmark::RegisterBenchmark(("scalar_" + suffix).c_str(),
                                 [region](benchmark::State& s) { run(s, region, loop_own); })
        ->Arg(4096)
        ->Arg(1000000);
    benchmark::RegisterBenchmark(("libc_" + suffix).c_str(),
                                 [region](benchmark::State& s) { run(s, region, loop_libc); })
        ->Arg(4096)
        ->Arg(1000000);
#if TAVRIN_SUBR_HAVE_HWY
    for (std::int64_t bits = hwy::SupportedTargets(); bits != 0; bits &= bits - 1) {
      const std::int64_t target = bits & -bits;
      const std::string name = std::string("target_") + hwy::TargetName(target) + "/" + suffix;
      benchmark::RegisterBenchmark(name.c_str(),
                                   [region, target](benchmark::State& s) {
                                     bench_support::on_target(target,
                                                              [&] { run(s, region, batch); });
                                   })
          ->Arg(4096)
          ->Arg(1000000);
    }
#endif
  }
  return 0;
}
const int kRegistered = register_all();

}  // namespace
