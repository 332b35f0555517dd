// SPDX-License-Identifier: MIT
// The square root: tavrin_csqrt_n against a loop of the C library's csqrt (glibc's)
// and a loop of tavrin_csqrt, over the same arguments in
// the same process; the array form on the target chosen for this CPU
// (batch_) and on each dispatch target (target_<name>/). Each benchmark runs
// over 4096 and 10^6 elements (/4096, /1000000), each iteration over the
// next of several arrays of fresh arguments made before the timing (16 of
// 4096, 2 of 10^6).
//
// Regions: square, both parts uniform in [-1, 1]; wide, both parts 2^e m
// with m uniform in [1, 2) and e uniform in [-1000, 1000] (every scaling
// path, both signs of x, and parts far apart as often as not).
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;
using bench_support::Rng;

std::vector<complex> region(const std::string& name, size_t n, std::uint64_t seed) {
  Rng rng{seed};
  std::vector<complex> v(n);
  for (complex& z : v) {
    if (name == "square") {
      z = {rng.uniform(-1.0, 1.0), rng.uniform(-1.0, 1.0)};
    } else {
      const auto part = [&rng] {
        return rng.sign(std::ldexp(rng.uniform(1.0, 2.0),
                                   static_cast<int>(std::floor(rng.uniform(-1000.0, 1001.0)))));
      };
      const double a = part();
      z = {a, part()};
    }
  }
  return v;
}

// The pool of arrays for a region and size, made once.
const std::vector<std::vector<complex>>& pool(const std::string& r, size_t n) {
  static std::map<std::pair<std::string, size_t>, std::vector<std::vector<complex>>> pools;
  auto& p = pools[{r, n}];
  if (p.empty()) {
    const int count = n <= 4096 ? 16 : 2;
    for (int i = 0; i < count; ++i) p.push_back(region(r, n, 0xC5C7u + 977u * i + n));
  }
  return p;
}

// The C library's csqrt: std::sqrt of a std::complex<double> calls it.
complex libc_csqrt(complex z) { return std::sqrt(z); }

void loop(benchmark::State& state, const std::vector<std::vector<complex>>& p,
          complex (*f)(complex)) {
  bench_support::over_pool<complex>(state, p, [f](const std::vector<complex>& z, auto& r) {
    for (size_t i = 0; i < z.size(); ++i) r[i] = f(z[i]);
  });
}

void batch(benchmark::State& state, const std::vector<std::vector<complex>>& p) {
  bench_support::over_pool<complex>(state, p, [](const std::vector<complex>& z, auto& r) {
    tavrin_csqrt_n(z.size(), z.data(), r.data());
  });
}

void register_all() {
  for (const std::string r : {"square", "wide"}) {
    for (const size_t n : {size_t{4096}, size_t{1000000}}) {
      const std::string tail = "csqrt_" + r + "/" + std::to_string(n);
      const auto add = [&](const std::string& name, auto body) {
        benchmark::RegisterBenchmark(name.c_str(),
                                     [r, n, body](benchmark::State& s) { body(s, pool(r, n)); });
      };
      add("libc_" + tail, [](benchmark::State& s, const auto& p) { loop(s, p, libc_csqrt); });
      add("scalar_" + tail, [](benchmark::State& s, const auto& p) { loop(s, p, tavrin_csqrt); });
      add("batch_" + tail, [](benchmark::State& s, const auto& p) { batch(s, p); });
#if TAVRIN_SUBR_HAVE_HWY
      for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        add(std::string("target_") + hwy::TargetName(target) + "/" + tail,
            [target](benchmark::State& s, const auto& p) {
              bench_support::on_target(target, [&] { batch(s, p); });
            });
      }
#endif
    }
  }
}

// Registered before main (benchmark_main's), as BENCHMARK registers.
[[maybe_unused]] const bool registered = (register_all(), true);

}  // namespace
