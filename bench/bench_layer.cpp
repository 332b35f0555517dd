// SPDX-License-Identifier: MIT
// The own math layer against the C library's functions and the vector
// libraries' over arrays (vector_arrays.h), ns per element:
//   scalar_own/F/R/N          the own layer's scalar _exp, ..., one call per
//                             element;
//   scalar_glibc/F/R/N        glibc's exp, cosh, sinh, sin, cos, sincos, the
//                             same;
//   vector_own_T/F/R/N        tavrin_layer_F_n over the array, dispatch
//                             restricted to the Highway target T (AVX2, AVX3,
//                             AVX3_DL, and SSE4, which has no fused
//                             instruction: the kit emulates it);
//   scalar_own_SSE4/F/R/N     the scalar functions with dispatch held on
//                             SSE4, as on a CPU without FMA (the emulation);
//   vector_sleef_cinz_I/F/R/N SLEEF's deterministic u10 variants without FMA:
//                             I = AVX (Sleef_cinz_*d4_u10avx, beside AVX2:
//                             SLEEF's cinz has no AVX2 variant) or AVX512
//                             (Sleef_cinz_*d8_u10avx512fnofma, beside AVX3
//                             and AVX3_DL);
//   vector_sleef_finz_I/F/R/N SLEEF's deterministic u10 variants with FMA:
//                             I = AVX2 (Sleef_finz_*d4_u10avx2) or AVX512
//                             (Sleef_finz_*d8_u10avx512f);
//   vector_libmvec_I/F/R/N    glibc's libmvec (4 ulp; no cosh, sinh): I = AVX2
//                             (_ZGVdN4v_*) or AVX512 (_ZGVeN8v_*).
// A vector library's benchmarks are registered only where the CPU has its
// instruction set.
// R is the range of the arguments, N the number of elements (4096, 10^6).
//
// Each iteration takes the next of several arrays of fresh arguments made
// before the timing (16 of 4096 elements, 512 KiB; 2 of 10^6): a branch
// predictor that learnt one array would flatter a function that branches on
// its argument, and an array of 4096 repeated is one it can learn.
//
// Ranges: exp on [-700, 700] and [-1, 1]; cosh and sinh on [-0.5, 0.5] and
// [-20, 20]; sin, cos and sincos on [-pi, pi], [-1e5, 1e5], and |x| from 1 to
// 1e22 with the exponent of ten uniform (every reduction path, Payne-Hanek
// beyond 2^20 on about 16 of the 22 decades) and either sign; log on [2^-30,
// 4] (every table entry, k from -30 to 1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mathlib.h"
#include "own_arrays.h"

#if TAVRIN_SUBR_HAVE_HWY
#include <hwy/targets.h>
#endif

#include "bench_support.h"
#include "vector_arrays.h"

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;

using bench_support::Rng;

struct Range {
  const char* name;
  double lo, hi;  // uniform in [lo, hi], or
  bool decades;   // |x| = 10^u, u uniform in [lo, hi], either sign
};

const Range kRanges[] = {
    {"700", -700.0, 700.0, false}, {"1", -1.0, 1.0, false},    {"0.5", -0.5, 0.5, false},
    {"20", -20.0, 20.0, false},    {"pi", -kPi, kPi, false},   {"1e5", -1e5, 1e5, false},
    {"1e22", 0.0, 22.0, true},     {"4", 0x1p-30, 4.0, false},
};

// The arrays of a range and size: `count` arrays of n, one after the other.
struct Pool {
  size_t n = 0, count = 0;
  std::vector<double> x;
  const double* array(std::int64_t iteration) const {
    return x.data() + static_cast<size_t>(iteration % static_cast<std::int64_t>(count)) * n;
  }
};

const Pool& pool(const Range& r, size_t n) {
  static std::map<std::pair<std::string, size_t>, Pool> pools;
  Pool& p = pools[{r.name, n}];
  if (p.n == 0) {
    p.n = n;
    p.count = n <= 4096 ? 16 : 2;
    p.x.resize(p.n * p.count);
    Rng rng{0x9e3779b97f4a7c15u ^ (n * 31 + std::hash<std::string>{}(r.name))};
    for (double& v : p.x) {
      if (r.decades) {
        v = std::pow(10.0, rng.uniform(r.lo, r.hi));
        if (rng.unit() < 0.5) v = -v;
      } else {
        v = rng.uniform(r.lo, r.hi);
      }
    }
  }
  return p;
}

using Unary = double (*)(double);
using Array = void (*)(size_t, const double*, double*);
using Array2 = void (*)(size_t, const double*, double*, double*);

// One function in each form (its member of VectorArrays for the vector
// libraries); sincos has its two-output forms instead.
struct Function {
  const char* name;
  std::vector<const char*> ranges;
  Unary own, glibc;
  Array own_n;
  Array VectorArrays::*library;
};

void glibc_sincos(double x, double* s, double* c) { ::sincos(x, s, c); }
double glibc_exp(double x) { return std::exp(x); }
double glibc_cosh(double x) { return std::cosh(x); }
double glibc_sinh(double x) { return std::sinh(x); }
double glibc_sin(double x) { return std::sin(x); }
double glibc_cos(double x) { return std::cos(x); }
double glibc_log(double x) { return std::log(x); }

const std::vector<const char*> kTrig = {"pi", "1e5", "1e22"};
const Function kFunctions[] = {
    {"exp", {"700", "1"}, _exp, glibc_exp, tavrin_layer_exp_n, &VectorArrays::exp},
    {"cosh", {"0.5", "20"}, _cosh, glibc_cosh, tavrin_layer_cosh_n, &VectorArrays::cosh},
    {"sinh", {"0.5", "20"}, _sinh, glibc_sinh, tavrin_layer_sinh_n, &VectorArrays::sinh},
    {"sin", kTrig, _sin, glibc_sin, tavrin_layer_sin_n, &VectorArrays::sin},
    {"cos", kTrig, _cos, glibc_cos, tavrin_layer_cos_n, &VectorArrays::cos},
    {"sincos", kTrig, nullptr, nullptr, nullptr, nullptr},
    {"log", {"4"}, _log, glibc_log, tavrin_layer_log_n, &VectorArrays::log},
};

// The vector libraries this CPU runs, by the name of their benchmarks.
std::vector<std::pair<std::string, const VectorArrays*>> vector_libraries() {
  std::vector<std::pair<std::string, const VectorArrays*>> v;
#if BENCH_VECTOR_SLEEF || BENCH_VECTOR_LIBMVEC
  const bool avx2_fma = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  const bool avx512 = __builtin_cpu_supports("avx512f");
#endif
#if BENCH_VECTOR_SLEEF
  if (__builtin_cpu_supports("avx")) v.emplace_back("sleef_cinz_AVX", &bench_sleef_cinz_avx);
  if (avx2_fma) v.emplace_back("sleef_finz_AVX2", &bench_sleef_finz_avx2);
  if (avx512) v.emplace_back("sleef_cinz_AVX512", &bench_sleef_cinz_avx512);
  if (avx512) v.emplace_back("sleef_finz_AVX512", &bench_sleef_finz_avx512);
#endif
#if BENCH_VECTOR_LIBMVEC
  if (avx2_fma) v.emplace_back("libmvec_AVX2", &bench_libmvec_avx2);
  if (avx512) v.emplace_back("libmvec_AVX512", &bench_libmvec_avx512);
#endif
  return v;
}

// Runs body(x, iteration) once per iteration over the pool's next array.
template <class Body>
void over_pool(benchmark::State& state, const Pool& p, Body body) {
  std::int64_t k = 0;
  for (auto _ : state) {
    body(p.array(k++));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.n));
}

void scalar(benchmark::State& state, const Pool& p, Unary f) {
  std::vector<double> y(p.n);
  over_pool(state, p, [&](const double* x) {
    for (size_t i = 0; i < p.n; ++i) y[i] = f(x[i]);
    benchmark::DoNotOptimize(y.data());
  });
}

void scalar_sincos(benchmark::State& state, const Pool& p, void (*f)(double, double*, double*)) {
  std::vector<double> s(p.n), c(p.n);
  over_pool(state, p, [&](const double* x) {
    for (size_t i = 0; i < p.n; ++i) f(x[i], &s[i], &c[i]);
    benchmark::DoNotOptimize(s.data());
    benchmark::DoNotOptimize(c.data());
  });
}

void vector(benchmark::State& state, const Pool& p, Array f) {
  std::vector<double> y(p.n);
  over_pool(state, p, [&](const double* x) {
    f(p.n, x, y.data());
    benchmark::DoNotOptimize(y.data());
  });
}

void vector_sincos(benchmark::State& state, const Pool& p, Array2 f) {
  std::vector<double> s(p.n), c(p.n);
  over_pool(state, p, [&](const double* x) {
    f(p.n, x, s.data(), c.data());
    benchmark::DoNotOptimize(s.data());
    benchmark::DoNotOptimize(c.data());
  });
}

const Range& range(const char* name) {
  for (const Range& r : kRanges) {
    if (std::string(r.name) == name) return r;
  }
  return kRanges[0];
}

#if TAVRIN_SUBR_HAVE_HWY
using bench_support::on_target;
#endif

void register_all() {
  const size_t kSizes[] = {4096, 1000000};
  const auto libraries = vector_libraries();
  for (const Function& f : kFunctions) {
    const bool sc = f.own == nullptr;  // sincos
    for (const char* rn : f.ranges) {
      const Range& r = range(rn);
      for (const size_t n : kSizes) {
        const std::string tail = std::string("/") + f.name + "/" + r.name + "/" + std::to_string(n);
        const auto add = [&](const std::string& name, auto body) {
          benchmark::RegisterBenchmark(name.c_str(),
                                       [&r, n, body](benchmark::State& s) { body(s, pool(r, n)); });
        };
        if (sc) {
          add("scalar_own" + tail,
              [](benchmark::State& s, const Pool& p) { scalar_sincos(s, p, _sincos); });
          add("scalar_glibc" + tail,
              [](benchmark::State& s, const Pool& p) { scalar_sincos(s, p, glibc_sincos); });
        } else {
          add("scalar_own" + tail,
              [g = f.own](benchmark::State& s, const Pool& p) { scalar(s, p, g); });
          add("scalar_glibc" + tail,
              [g = f.glibc](benchmark::State& s, const Pool& p) { scalar(s, p, g); });
        }
#if TAVRIN_SUBR_HAVE_HWY
        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
          const std::string t = hwy::TargetName(target);
          if (t != "AVX2" && t != "AVX3" && t != "AVX3_DL" && t != "SSE4") continue;
          if (t == "SSE4") {
            // The target without the fused instruction: the kit's emulation
            // in its kernels and, with dispatch held there, in the scalar
            // functions, as on an x86-64 CPU without FMA.
            if (sc) {
              add("scalar_own_SSE4" + tail, [target](benchmark::State& s, const Pool& p) {
                on_target(target, [&] { scalar_sincos(s, p, _sincos); });
              });
            } else {
              add("scalar_own_SSE4" + tail,
                  [target, g = f.own](benchmark::State& s, const Pool& p) {
                    on_target(target, [&] { scalar(s, p, g); });
                  });
            }
          }
          if (sc) {
            add("vector_own_" + t + tail, [target](benchmark::State& s, const Pool& p) {
              on_target(target, [&] { vector_sincos(s, p, tavrin_layer_sincos_n); });
            });
          } else {
            add("vector_own_" + t + tail,
                [target, g = f.own_n](benchmark::State& s, const Pool& p) {
                  on_target(target, [&] { vector(s, p, g); });
                });
          }
        }
#endif
        for (const auto& [library, arrays] : libraries) {
          const std::string name = "vector_" + library + tail;
          if (sc) {
            add(name, [g = arrays->sincos](benchmark::State& s, const Pool& p) {
              vector_sincos(s, p, g);
            });
          } else if (const Array g = arrays->*f.library) {
            add(name, [g](benchmark::State& s, const Pool& p) { vector(s, p, g); });
          }
        }
      }
    }
  }
}

// Registered before main (benchmark_main's), as BENCHMARK registers.
[[maybe_unused]] const bool registered = (register_all(), true);

}  // namespace
