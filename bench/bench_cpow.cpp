// SPDX-License-Identifier: MIT
// The power: tavrin_cpow_n against a loop of the C library's cpow (glibc's)
// and a loop of tavrin_cpow, over the same arguments in the same process;
// the array form on the target chosen for this CPU (batch_) and on each
// dispatch target (target_<name>/). Each benchmark runs over 4096 and 10^6
// pairs (/4096, /1000000), each iteration over the next of several arrays
// of fresh arguments made before the timing (16 of 4096, 2 of 10^6).
//
// Regions: square, z with both parts uniform in [-1, 1] and w of modulus up
// to 4; wide, z's parts 2^e m (m uniform in [1, 2), e in [-300, 300], both
// signs) and w's parts uniform in [-2, 2].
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

// n pairs as one array: z in the first n elements, w in the next n.
std::vector<complex> region(const std::string& name, size_t n, std::uint64_t seed) {
  Rng rng{seed};
  std::vector<complex> v(2 * n);
  for (size_t i = 0; i < n; ++i) {
    if (name == "square") {
      v[i] = {rng.uniform(-1.0, 1.0), rng.uniform(-1.0, 1.0)};
      const double m = rng.uniform(0.0, 4.0), a = rng.uniform(-3.14159, 3.14159);
      v[n + i] = {m * std::cos(a), m * std::sin(a)};
    } else {
      const auto part = [&rng] {
        return rng.sign(std::ldexp(rng.uniform(1.0, 2.0),
                                   static_cast<int>(std::floor(rng.uniform(-300.0, 301.0)))));
      };
      const double a = part();
      v[i] = {a, part()};
      v[n + i] = {rng.uniform(-2.0, 2.0), rng.uniform(-2.0, 2.0)};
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
    for (int i = 0; i < count; ++i) p.push_back(region(r, n, 0xC90Au + 977u * i + n));
  }
  return p;
}

// The C library's cpow: std::pow of two std::complex<double> calls it.
complex libc_cpow(complex z, complex w) { return std::pow(z, w); }

void loop(benchmark::State& state, const std::vector<std::vector<complex>>& p,
          complex (*f)(complex, complex)) {
  bench_support::over_pool<complex>(state, p, [f](const std::vector<complex>& zw, auto& r) {
    const size_t n = zw.size() / 2;
    for (size_t i = 0; i < n; ++i) r[i] = f(zw[i], zw[n + i]);
  });
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p[0].size() / 2));
}

void batch(benchmark::State& state, const std::vector<std::vector<complex>>& p) {
  bench_support::over_pool<complex>(state, p, [](const std::vector<complex>& zw, auto& r) {
    const size_t n = zw.size() / 2;
    tavrin_cpow_n(n, zw.data(), zw.data() + n, r.data());
  });
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p[0].size() / 2));
}

void register_all() {
  for (const std::string r : {"square", "wide"}) {
    for (const size_t n : {size_t{4096}, size_t{1000000}}) {
      const std::string tail = "cpow_" + r + "/" + std::to_string(n);
      const auto add = [&](const std::string& name, auto body) {
        benchmark::RegisterBenchmark(name.c_str(),
                                     [r, n, body](benchmark::State& s) { body(s, pool(r, n)); });
      };
      add("libc_" + tail, [](benchmark::State& s, const auto& p) { loop(s, p, libc_cpow); });
      add("scalar_" + tail, [](benchmark::State& s, const auto& p) { loop(s, p, tavrin_cpow); });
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
