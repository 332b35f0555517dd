// SPDX-License-Identifier: MIT
// The functions of one complex argument with a complex result, csqrt,
// clog, catanh and catan: their array forms against a loop of the C library's
// function (glibc's) and a loop of the scalar function, over the same
// arguments in the same process; the array form on the target chosen for
// this CPU (batch_) and on each dispatch target (target_<name>/). Each
// benchmark runs over 4096 and 10^6 elements (/4096, /1000000), each
// iteration over the next of several arrays of fresh arguments made before
// the timing (16 of 4096, 2 of 10^6).
//
// Regions: square, both parts uniform in [-1, 1]; wide, both parts 2^e m
// with m uniform in [1, 2) and e uniform in [-1000, 1000] (every scaling
// path, both signs of x, and parts far apart as often as not); for clog
// also circle, |z| = 1 + u 2^-20 (u uniform in [-1, 1]) at a uniform angle,
// where x^2 + y^2 - 1 cancels (its log1p path, the series below 2^-10); for
// catanh near_one, within 2^-20 of +-1 in each part (its branch points, the
// path through log|1 - z| below 2^-30), for catan near_i, within 2^-20 of
// +-i.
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
    } else if (name == "near_one" || name == "near_i") {
      const double d = 1.0 + rng.uniform(-0x1p-20, 0x1p-20);
      const double e = rng.uniform(-0x1p-20, 0x1p-20);
      z = name == "near_one" ? complex(rng.sign(d), e) : complex(e, rng.sign(d));
    } else if (name == "circle") {
      const double angle = rng.uniform(-3.14159, 3.14159);
      const double m = 1.0 + rng.uniform(-0x1p-20, 0x1p-20);
      z = {m * std::cos(angle), m * std::sin(angle)};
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

// The C library's csqrt, clog, catanh and catan: std::sqrt, std::log,
// std::atanh and std::atan of a std::complex<double> call them.
complex libc_csqrt(complex z) { return std::sqrt(z); }
complex libc_clog(complex z) { return std::log(z); }
complex libc_catanh(complex z) { return std::atanh(z); }
complex libc_catan(complex z) { return std::atan(z); }

// A function of the benchmark, its array form, the C library's and its
// regions.
struct Function {
  const char* name;
  complex (*one)(complex);
  void (*many)(size_t, const complex*, complex*);
  complex (*libc)(complex);
  std::vector<std::string> regions;
};

const Function kFunctions[] = {
    {"csqrt", tavrin_csqrt, tavrin_csqrt_n, libc_csqrt, {"square", "wide"}},
    {"clog", tavrin_clog, tavrin_clog_n, libc_clog, {"square", "wide", "circle"}},
    {"catanh", tavrin_catanh, tavrin_catanh_n, libc_catanh, {"square", "wide", "near_one"}},
    {"catan", tavrin_catan, tavrin_catan_n, libc_catan, {"square", "wide", "near_i"}},
};

void loop(benchmark::State& state, const std::vector<std::vector<complex>>& p,
          complex (*f)(complex)) {
  bench_support::over_pool<complex>(state, p, [f](const std::vector<complex>& z, auto& r) {
    for (size_t i = 0; i < z.size(); ++i) r[i] = f(z[i]);
  });
}

void batch(benchmark::State& state, const std::vector<std::vector<complex>>& p,
           void (*many)(size_t, const complex*, complex*)) {
  bench_support::over_pool<complex>(state, p, [many](const std::vector<complex>& z, auto& r) {
    many(z.size(), z.data(), r.data());
  });
}

void register_all() {
  for (const Function& f : kFunctions) {
    for (const std::string& r : f.regions) {
      for (const size_t n : {size_t{4096}, size_t{1000000}}) {
        const std::string tail = std::string(f.name) + "_" + r + "/" + std::to_string(n);
        const auto add = [&](const std::string& name, auto body) {
          benchmark::RegisterBenchmark(name.c_str(),
                                       [r, n, body](benchmark::State& s) { body(s, pool(r, n)); });
        };
        add("libc_" + tail, [&f](benchmark::State& s, const auto& p) { loop(s, p, f.libc); });
        add("scalar_" + tail, [&f](benchmark::State& s, const auto& p) { loop(s, p, f.one); });
        add("batch_" + tail, [&f](benchmark::State& s, const auto& p) { batch(s, p, f.many); });
#if TAVRIN_SUBR_HAVE_HWY
        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
          add(std::string("target_") + hwy::TargetName(target) + "/" + tail,
              [target, &f](benchmark::State& s, const auto& p) {
                bench_support::on_target(target, [&] { batch(s, p, f.many); });
              });
        }
#endif
      }
    }
  }
}

// Registered before main (benchmark_main's), as BENCHMARK registers.
[[maybe_unused]] const bool registered = (register_all(), true);

}  // namespace
