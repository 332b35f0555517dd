// SPDX-License-Identifier: MIT
// The complex functions' batch forms against a loop of the C library's
// function (glibc's ctan, ...) over the same arguments in the same process,
// against a loop of the scalar functions, and against the bare layer calls
// the functions make for those arguments, each function's calls in a list of
// their own (calls_): the floor of a batch form that makes them one by one.
// Over SLEEF's layer on x86-64 also against SLEEF's vector calls alone over
// those lists (vector_calls_): the floor of the kernels, which call them on
// whole vectors. On each target, the own layer's vector forms alone over
// those lists (floor_<target>/, tavrin_layer_sincos_n and the others): the
// floor of kernels that run the own layer on vectors; beside cexp's, the same
// floor from SLEEF's deterministic FMA variants (floor_sleef_finz_AVX2/ and
// floor_sleef_finz_AVX512/, Sleef_finz_sincosd4_u10avx2 and
// Sleef_finz_expd4_u10avx2 or their 8-lane AVX-512 F forms), where SLEEF is
// found and the CPU has the instruction set.
//
// Every benchmark runs over 4096 and 10^6 elements (/4096, /1000000), each
// iteration over the next of several arrays of fresh arguments made before
// the timing (16 of 4096, 2 of 10^6): one array repeated is one a branch
// predictor can learn.
//
// Built twice where SLEEF is found: bench_complex_batch over the library's
// layer, bench_complex_batch_sleef with the kernels over SLEEF's vector
// functions. The batch forms run on the target chosen for this CPU (batch_)
// and on each dispatch target (target_<name>/).
//
// Regions (a + ib the argument of tan; tanh's is rotated so that tan's
// regions apply to it, tanh z = -i tan(iz)):
//   near_pole  a within 2^-k of pi/2 + k pi (|k| <= 1000), b below 2^-k;
//   square     a and b uniform in [-1, 1];
//   b1_20      a in [-10, 10], 1 <= |b| <= 20 (tan and tanh only);
//   wide_b     a in [-10, 10], 1 <= |b| <= 400 (tan and tanh only);
//   box        real and imaginary parts uniform in [-20, 20].
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "function_steps.h"
#include "mathlib.h"
#include "tavrin_complex.h"

#if TAVRIN_SUBR_HAVE_HWY
#include <hwy/targets.h>
#endif

#if TAVRIN_BENCH_OWN_FLOOR
#include "own_arrays.h"  // the own layer's vector forms over arrays
#include "vector_arrays.h"
#endif
// cexp's floor from SLEEF's finz variants, beside the own layer's.
#define TAVRIN_BENCH_FINZ_FLOOR (TAVRIN_BENCH_OWN_FLOOR && BENCH_VECTOR_SLEEF)
#if TAVRIN_BENCH_SLEEF_FLOOR
#include "sleef_arrays.h"  // SLEEF's AVX and AVX-512 variants over arrays, as the kernels call them
#endif

#include "bench_support.h"

namespace {

using complex = std::complex<double>;
constexpr double kPi = 0x1.921fb54442d18p+1;

using bench_support::Rng;

// n of tan's arguments a + ib in the region, from the seed.
std::vector<complex> region(const std::string& name, size_t n, std::uint64_t seed) {
  Rng rng{seed};
  std::vector<complex> v(n);
  for (complex& z : v) {
    if (name == "near_pole") {
      const double k = std::floor(rng.uniform(-1000.0, 1001.0));
      const int e = 1 + static_cast<int>(rng.uniform(0.0, 50.0));
      const double a = (k + 0.5) * kPi + rng.sign(std::ldexp(rng.unit(), -e));
      z = {a, rng.sign(std::ldexp(rng.unit(), -e))};
    } else if (name == "square") {
      z = {rng.uniform(-1.0, 1.0), rng.uniform(-1.0, 1.0)};
    } else if (name == "b1_20") {
      const double a = rng.uniform(-10.0, 10.0);
      z = {a, rng.sign(rng.uniform(1.0, 20.0))};
    } else if (name == "wide_b") {
      const double a = rng.uniform(-10.0, 10.0);
      z = {a, rng.sign(rng.uniform(1.0, 400.0))};
    } else {
      const double a = rng.uniform(-20.0, 20.0);
      z = {a, rng.uniform(-20.0, 20.0)};
    }
  }
  return v;
}

// The layer calls of the functions' main paths, as lists of their
// arguments: sincos t (none where it is linear); the hyperbolic pair of u as
// _cchsh takes it (_cosh and _sinh, or _exp); the layer's own pair of u,
// _cosh and _sinh for every u (the cosh family's); sin and exp.
struct Calls {
  std::vector<double> sincos, sin, exp, cosh_sinh, layer_pair;
  void circular(double t) {
    if (!tavrin_fn::scalar::is_linear<tavrin_fn::ScalarLanes>(t)) sincos.push_back(t);
  }
  void hyperbolic(double u) {
    if (tavrin_fn::scalar::is_linear<tavrin_fn::ScalarLanes>(u)) return;
    (std::fabs(u) <= tavrin_fn::kCchshCallsCoshSinh ? cosh_sinh : exp).push_back(u);
  }
  void layer_hyperbolic(double u) {
    if (!tavrin_fn::scalar::is_linear<tavrin_fn::ScalarLanes>(u)) layer_pair.push_back(u);
  }
};

// For tan(a + ib): none near a pole (the pole path's polynomials); sin 2a
// and e^-2|b| beyond |b| = 20; else sincos 2a and cchsh 2b. (Not the far
// form's rare cos a.)
void tan_calls(complex z, Calls& calls) {
  using tavrin_fn::ScalarLanes;
  const double a = z.real(), b = z.imag();
  if (std::fabs(b) > tavrin_fn::kTanhSaturated) {
    calls.sin.push_back(a + a);
    calls.exp.push_back(-std::fabs(b + b));
    return;
  }
  if (std::fabs(a) <= tavrin_fn::kSeriesReduces) {
    double t, x, lo;
    tavrin_fn::scalar::pole_reduction<ScalarLanes>(a, t, x, lo);
    if (tavrin_fn::scalar::tan_pole_near<ScalarLanes>(a, t, x, b + b)) return;
  }
  calls.circular(a + a);
  calls.hyperbolic(b + b);
}
// For cosh, sinh and exp of x + iy: sincos y, and cchsh x or e^x.
void hyperbolic_calls(complex z, Calls& calls) {
  calls.circular(z.imag());
  calls.layer_hyperbolic(z.real());
}
void exp_calls(complex z, Calls& calls) {
  calls.circular(z.imag());
  calls.exp.push_back(z.real());
}

struct Function {
  const char* name;
  complex (*libc)(complex);
  complex (*scalar)(complex);
  void (*batch)(size_t, const complex*, complex*);
  void (*calls)(complex, Calls&);  // of the argument rotated as the function does
  bool rotated;                    // tan's regions through z = -i w (tanh), or cosh's (cos, sin)
  bool tan_family;
};

// The C library's functions (libstdc++ forwards to glibc's ctan, ...).
complex libc_ctan(complex z) { return std::tan(z); }
complex libc_ctanh(complex z) { return std::tanh(z); }
complex libc_ccos(complex z) { return std::cos(z); }
complex libc_ccosh(complex z) { return std::cosh(z); }
complex libc_csin(complex z) { return std::sin(z); }
complex libc_csinh(complex z) { return std::sinh(z); }
complex libc_cexp(complex z) { return std::exp(z); }

const Function kFunctions[] = {
    {"ctan", libc_ctan, tavrin_ctan, tavrin_ctan_n, tan_calls, false, true},
    {"ctanh", libc_ctanh, tavrin_ctanh, tavrin_ctanh_n, tan_calls, true, true},
    {"ccos", libc_ccos, tavrin_ccos, tavrin_ccos_n, hyperbolic_calls, true, false},
    {"ccosh", libc_ccosh, tavrin_ccosh, tavrin_ccosh_n, hyperbolic_calls, false, false},
    {"csin", libc_csin, tavrin_csin, tavrin_csin_n, hyperbolic_calls, true, false},
    {"csinh", libc_csinh, tavrin_csinh, tavrin_csinh_n, hyperbolic_calls, false, false},
    {"cexp", libc_cexp, tavrin_cexp, tavrin_cexp_n, exp_calls, false, false},
};

// i w and -i w.
complex times_i(complex w) { return {-w.imag(), w.real()}; }
complex times_minus_i(complex w) { return {w.imag(), -w.real()}; }

// The arrays of a function's benchmarks at one size: `count` arrays of n
// arguments, and the layer calls of each.
struct Pool {
  size_t n = 0;
  std::vector<std::vector<complex>> z;
  std::vector<Calls> calls;
  size_t next(std::int64_t iteration) const {
    return static_cast<size_t>(iteration % static_cast<std::int64_t>(z.size()));
  }
};

void loop(benchmark::State& state, const Pool& p, complex (*f)(complex)) {
  std::vector<complex> w(p.n);
  std::int64_t k = 0;
  for (auto _ : state) {
    const std::vector<complex>& z = p.z[p.next(k++)];
    for (size_t i = 0; i < p.n; ++i) w[i] = f(z[i]);
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.n));
}

void batch(benchmark::State& state, const Pool& p, void (*f)(size_t, const complex*, complex*)) {
  std::vector<complex> w(p.n);
  std::int64_t k = 0;
  for (auto _ : state) {
    f(p.n, p.z[p.next(k++)].data(), w.data());
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.n));
}

// The bare layer calls, one by one, over the lists.
void calls(benchmark::State& state, const Pool& p) {
  std::int64_t k = 0;
  for (auto _ : state) {
    const Calls& c = p.calls[p.next(k++)];
    double sum = 0.0;
    for (const double t : c.sincos) {
      double sin_t, cos_t;
      _sincos(t, &sin_t, &cos_t);
      sum += sin_t + cos_t;
    }
    for (const double t : c.sin) sum += _sin(t);
    for (const double u : c.exp) sum += _exp(u);
    for (const double u : c.cosh_sinh) sum += _cosh(u) + _sinh(u);
    for (const double u : c.layer_pair) sum += _cosh(u) + _sinh(u);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.n));
}

#if TAVRIN_BENCH_OWN_FLOOR
// The own layer's vector forms alone over the lists, on the target chosen
// (the caller restricts dispatch): the floor of kernels that run the own
// layer on vectors and also sort the elements by path and compute the rest.
void own_vector_calls(benchmark::State& state, const Pool& p) {
  std::vector<double> out1(p.n), out2(p.n);
  std::int64_t k = 0;
  for (auto _ : state) {
    const Calls& c = p.calls[p.next(k++)];
    tavrin_layer_sincos_n(c.sincos.size(), c.sincos.data(), out1.data(), out2.data());
    tavrin_layer_sin_n(c.sin.size(), c.sin.data(), out1.data());
    tavrin_layer_exp_n(c.exp.size(), c.exp.data(), out2.data());
    tavrin_layer_cosh_n(c.cosh_sinh.size(), c.cosh_sinh.data(), out1.data());
    tavrin_layer_sinh_n(c.cosh_sinh.size(), c.cosh_sinh.data(), out2.data());
    tavrin_layer_cosh_sinh_n(c.layer_pair.size(), c.layer_pair.data(), out1.data(), out2.data());
    benchmark::DoNotOptimize(out1.data());
    benchmark::DoNotOptimize(out2.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.n));
}
#endif

#if TAVRIN_BENCH_SLEEF_FLOOR || TAVRIN_BENCH_FINZ_FLOOR
// A list padded with zeros to whole vectors of 8 (or 4) lanes.
struct Padded {
  std::vector<double> v;
  explicit Padded(std::vector<double> u) : v(std::move(u)) {
    v.resize((v.size() + 7) / 8 * 8, 0.0);
  }
};
#endif

#if TAVRIN_BENCH_FINZ_FLOOR
// cexp's layer calls (sincos y, e^x) alone in SLEEF's finz variants over the
// lists, each padded to whole vectors: own_vector_calls's floor for cexp with
// SLEEF's vector functions in place of the own layer's.
void finz_cexp_calls(benchmark::State& state, const Pool& p, const VectorArrays& finz) {
  std::vector<Padded> sc, ex;
  for (const Calls& c : p.calls) {
    sc.emplace_back(c.sincos);
    ex.emplace_back(c.exp);
  }
  std::vector<double> out1(p.n + 8), out2(p.n + 8);
  std::int64_t k = 0;
  for (auto _ : state) {
    const size_t j = p.next(k++);
    finz.sincos(sc[j].v.size(), sc[j].v.data(), out1.data(), out2.data());
    finz.exp(ex[j].v.size(), ex[j].v.data(), out2.data());
    benchmark::DoNotOptimize(out1.data());
    benchmark::DoNotOptimize(out2.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.n));
}
#endif

#if TAVRIN_BENCH_SLEEF_FLOOR
// SLEEF's vector calls alone over the lists, each padded to whole vectors: the
// floor of a batch form over SLEEF's layer, which also sorts the elements by
// path and computes the rest. The variants are those of the widest target
// (AVX3 where the CPU has AVX-512 F, VL, DQ and BW, else AVX2).

void vector_calls(benchmark::State& state, const Pool& p) {
  const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
  std::vector<Padded> sc, sn, ex, hy;
  for (const Calls& c : p.calls) {
    sc.emplace_back(c.sincos);
    sn.emplace_back(c.sin);
    ex.emplace_back(c.exp);
    std::vector<double> pairs = c.cosh_sinh;  // SLEEF's cosh and sinh for both lists
    pairs.insert(pairs.end(), c.layer_pair.begin(), c.layer_pair.end());
    hy.emplace_back(pairs);
  }
  std::vector<double> out1(p.n + 8), out2(p.n + 8);
  const auto run = [&](auto sincos, auto sin, auto exp, auto cosh_sinh) {
    std::int64_t k = 0;
    for (auto _ : state) {
      const size_t j = p.next(k++);
      sincos(sc[j].v.size(), sc[j].v.data(), out1.data(), out2.data());
      sin(sn[j].v.size(), sn[j].v.data(), out1.data());
      exp(ex[j].v.size(), ex[j].v.data(), out2.data());
      cosh_sinh(hy[j].v.size(), hy[j].v.data(), out1.data(), out2.data());
      benchmark::ClobberMemory();
    }
  };
  if (avx512) {
    run(tavrin_sleef_sincos_avx512, tavrin_sleef_sin_avx512, tavrin_sleef_exp_avx512,
        tavrin_sleef_cosh_sinh_avx512);
  } else {
    run(tavrin_sleef_sincos_avx, tavrin_sleef_sin_avx, tavrin_sleef_exp_avx,
        tavrin_sleef_cosh_sinh_avx);
  }
  state.SetLabel(avx512 ? "AVX3" : "AVX2");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(p.n));
}
#endif

#if TAVRIN_SUBR_HAVE_HWY
using bench_support::on_target;
#endif

// The function's arguments in the region, made at the first use: arrays of
// n (16 of 4096, 2 of 10^6), and their layer calls.
const Pool& pool(const Function& f, const std::string& r, size_t n) {
  static std::map<std::string, Pool> pools;
  Pool& p = pools[std::string(f.name) + "_" + r + "/" + std::to_string(n)];
  if (p.n != 0) return p;
  p.n = n;
  const size_t count = n <= 4096 ? 16 : 2;
  for (size_t j = 0; j < count; ++j) {
    // The function's own arguments, and the arguments of the function its
    // paths are those of (tan or cosh), for the layer calls. The first array
    // of 4096 is the one of the earlier fixed seed.
    std::vector<complex> z = region(r, n, 42 + j * 0x9e3779b97f4a7c15u + n);
    if (n == 4096 && j == 0) z = region(r, n, 42);
    std::vector<complex> inner = z;
    if (f.rotated) {
      for (size_t i = 0; i < z.size(); ++i) {
        if (f.tan_family) {
          z[i] = times_minus_i(inner[i]);
        } else {
          inner[i] = times_i(z[i]);
        }
      }
    }
    Calls c;
    for (const complex& x : inner) f.calls(x, c);
    p.z.push_back(std::move(z));
    p.calls.push_back(std::move(c));
  }
  return p;
}

void register_all() {
  for (const Function& f : kFunctions) {
    std::vector<std::string> regions = {"near_pole", "square", "b1_20", "wide_b"};
    if (!f.tan_family) regions = {"square", "box"};
    for (const std::string& r : regions) {
      for (const size_t n : {size_t{4096}, size_t{1000000}}) {
        const std::string tail = std::string(f.name) + "_" + r + "/" + std::to_string(n);
        const auto add = [&](const std::string& name, auto body) {
          benchmark::RegisterBenchmark(
              name.c_str(), [&f, r, n, body](benchmark::State& s) { body(s, pool(f, r, n)); });
        };
        add("libc_" + tail, [g = f.libc](benchmark::State& s, const Pool& p) { loop(s, p, g); });
        add("scalar_" + tail,
            [g = f.scalar](benchmark::State& s, const Pool& p) { loop(s, p, g); });
        add("batch_" + tail, [g = f.batch](benchmark::State& s, const Pool& p) { batch(s, p, g); });
        add("calls_" + tail, [](benchmark::State& s, const Pool& p) { calls(s, p); });
#if TAVRIN_BENCH_SLEEF_FLOOR
        add("vector_calls_" + tail, [](benchmark::State& s, const Pool& p) { vector_calls(s, p); });
#endif
#if TAVRIN_SUBR_HAVE_HWY
        for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
          const std::string t = hwy::TargetName(target);
          add("target_" + t + "/" + tail,
              [target, g = f.batch](benchmark::State& s, const Pool& p) {
                on_target(target, [&] { batch(s, p, g); });
              });
#if TAVRIN_BENCH_OWN_FLOOR
          // The floor over the own layer (bench_complex_batch_sleef has
          // SLEEF's, vector_calls_).
          add("floor_" + t + "/" + tail, [target](benchmark::State& s, const Pool& p) {
            on_target(target, [&] { own_vector_calls(s, p); });
          });
#endif
        }
#endif
#if TAVRIN_BENCH_FINZ_FLOOR
        if (std::string(f.name) == "cexp") {
          if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
            add("floor_sleef_finz_AVX2/" + tail, [](benchmark::State& s, const Pool& p) {
              finz_cexp_calls(s, p, bench_sleef_finz_avx2);
            });
          }
          if (__builtin_cpu_supports("avx512f")) {
            add("floor_sleef_finz_AVX512/" + tail, [](benchmark::State& s, const Pool& p) {
              finz_cexp_calls(s, p, bench_sleef_finz_avx512);
            });
          }
        }
#endif
      }
    }
  }
}

// Registered before main (benchmark_main's), as BENCHMARK registers.
[[maybe_unused]] const bool registered = (register_all(), true);

}  // namespace
