// SPDX-License-Identifier: MIT
// Benchmarks of the three routines against what a caller would write with the
// C library, and against their own operation sequences written inline (the
// bare cost, to show what the call and the routine's structure add).
//
// The complex functions beside the C library's (std::tan etc. of a
// std::complex<double> call its ctan, ctanh, ...), over precomputed inputs
// of each set: throughput, ns per call.
//
// Built twice where SLEEF is found: bench_routines over the library's layer
// and bench_routines_sleef over SLEEF's (with SLEEF's exponential alone too).
//
// Latency: each call's argument depends on the previous result (through
// r * 0.0, which adds the same multiply and add to every variant).
// Throughput: independent calls over the same arguments.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "tavrin_complex.h"
#include "tavrin_subr.h"

#ifdef TAVRIN_BENCH_SLEEF
#include <sleef.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#endif
#if TAVRIN_SUBR_HAVE_HWY
#include <hwy/targets.h>
#endif

namespace {

constexpr int kArgs = 4096;

// Arguments uniform in [lo, hi) with either sign, from a fixed seed.
std::vector<double> arguments(double lo, double hi, std::uint64_t seed) {
  std::vector<double> v(kArgs);
  std::uint64_t s = seed;
  for (double& x : v) {
    s = s * 6364136223846793005u + 1442695040888963407u;
    const double u = static_cast<double>(s >> 11) * 0x1p-53;
    x = (s & 1) ? -(lo + (hi - lo) * u) : lo + (hi - lo) * u;
  }
  return v;
}

// Makes n calls per iteration, call(i, carry) giving the i-th result:
// dependent (latency: carry = previous result * 0.0, added to the argument)
// or independent (throughput: carry unused).
template <bool kDependent, typename Call>
void run_calls(benchmark::State& state, size_t n, Call call) {
  double carry = 0.0;
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      const double r = call(i, carry);
      if (kDependent) {
        carry = r * 0.0;
      } else {
        benchmark::DoNotOptimize(r);
      }
    }
    benchmark::DoNotOptimize(carry);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}

// f(x) over the arguments.
template <bool kDependent, typename F>
void run(benchmark::State& state, const std::vector<double>& args, F f) {
  run_calls<kDependent>(state, args.size(), [&](size_t i, double carry) {
    return f(kDependent ? args[i] + carry : args[i]);
  });
}

// ---- _cchsh ------------------------------------------------------------

// The calls return c + s, so that both outputs are used.

double cosh_plus_sinh(double x) { return std::cosh(x) + std::sinh(x); }
double exp_alone(double x) { return std::exp(x); }
// The second path's operations in one plain function: one exp, a division,
// a multiplication, a subtraction, an addition and the two stores.
[[gnu::noinline]] void cchsh_bare(double x, double* c, double* s) {
  double e = std::exp(x);
  const double ei = 0.5 / e;
  e = 0.5 * e;
  *s = e - ei;
  *c = e + ei;
}
// The first path's: the C library's cosh and sinh and the two stores.
[[gnu::noinline]] void cchsh_bare_small(double x, double* c, double* s) {
  *c = std::cosh(x);
  *s = std::sinh(x);
}
template <void (*F)(double, double*, double*)>
double sum_of(double x) {
  double c, s;
  F(x, &c, &s);
  return c + s;
}

const std::vector<double> small_x = arguments(0.0, 0.5, 1);
const std::vector<double> mid_x = arguments(0.5000000000000001, 20.0, 2);
const std::vector<double> large_x = arguments(20.0, 709.0, 3);

#define TAVRIN_BENCH_PAIR(name, args, f)                                  \
  void name##_latency(benchmark::State& s) { run<true>(s, args, f); }     \
  void name##_throughput(benchmark::State& s) { run<false>(s, args, f); } \
  BENCHMARK(name##_latency);                                              \
  BENCHMARK(name##_throughput)

TAVRIN_BENCH_PAIR(cchsh_small, small_x, sum_of<_cchsh>);
TAVRIN_BENCH_PAIR(cchsh_bare_small, small_x, sum_of<cchsh_bare_small>);
TAVRIN_BENCH_PAIR(cosh_sinh_small, small_x, cosh_plus_sinh);
TAVRIN_BENCH_PAIR(cchsh_mid, mid_x, sum_of<_cchsh>);
TAVRIN_BENCH_PAIR(cosh_sinh_mid, mid_x, cosh_plus_sinh);
TAVRIN_BENCH_PAIR(exp_mid, mid_x, exp_alone);
TAVRIN_BENCH_PAIR(cchsh_bare_mid, mid_x, sum_of<cchsh_bare>);
TAVRIN_BENCH_PAIR(cchsh_large, large_x, sum_of<_cchsh>);
TAVRIN_BENCH_PAIR(cosh_sinh_large, large_x, cosh_plus_sinh);
TAVRIN_BENCH_PAIR(exp_large, large_x, exp_alone);

#ifdef TAVRIN_BENCH_SLEEF
// SLEEF's deterministic exponential as the sleef layer could call it: the
// portable scalar form, and the SSE2 variant on one lane (the same bits).
double sleef_purec(double x) { return Sleef_cinz_expd1_u10purec(x); }
TAVRIN_BENCH_PAIR(sleef_purec_exp_mid, mid_x, sleef_purec);
#if defined(__x86_64__)
double sleef_sse2(double x) { return _mm_cvtsd_f64(Sleef_cinz_expd2_u10sse2(_mm_set_sd(x))); }
TAVRIN_BENCH_PAIR(sleef_sse2_exp_mid, mid_x, sleef_sse2);
#endif
#endif

// ---- _redupi -----------------------------------------------------------

constexpr double kPi = 0x1.921fb54442d18p+1;
double remainder_pi(double x) { return std::remainder(x, kPi); }
double naive_pi(double x) { return x - std::nearbyint(x / kPi) * kPi; }
// The routine's operations, with the same saturation.
[[gnu::always_inline]] inline double reduce_inline(double x) {
  double q = x / kPi;
  q = q >= 0.0 ? q + 0.5 : q - 0.5;
  const std::int32_t k = q >= 2147483647.0    ? INT32_MAX
                         : q >= -2147483648.0 ? static_cast<std::int32_t>(q)
                                              : INT32_MIN;
  const double t = k;
  double r = x - t * 0x1.921fb54p+1;
  r = r - t * 0x1.10b461p-29;
  return r - t * 0x1.a62633145c06ep-57;
}
// ... in one plain function.
[[gnu::noinline]] double redupi_bare(double x) { return reduce_inline(x); }

const std::vector<double> reduce_x = arguments(0.0, 1e4, 4);

TAVRIN_BENCH_PAIR(redupi, reduce_x, _redupi);
TAVRIN_BENCH_PAIR(redupi_bare, reduce_x, redupi_bare);
TAVRIN_BENCH_PAIR(remainder, reduce_x, remainder_pi);
TAVRIN_BENCH_PAIR(naive_reduction, reduce_x, naive_pi);

// ---- _ctans ------------------------------------------------------------

// Arguments as (a, b) pairs; the second array gives b for each a.
const std::vector<double> pole_a = [] {
  auto d = arguments(1e-12, 1e-4, 5);
  for (double& x : d) x += kPi / 2;
  return d;
}();
const std::vector<double> pole_b = arguments(1e-12, 1e-4, 6);
const std::vector<double> square_a = arguments(0.0, 1.0, 7);
const std::vector<double> square_b = arguments(0.0, 1.0, 8);

// f(a, b) over pairs of arguments.
template <bool kDependent, typename F>
void run_complex(benchmark::State& state, const std::vector<double>& as,
                 const std::vector<double>& bs, F f) {
  run_calls<kDependent>(state, as.size(), [&](size_t i, double carry) {
    return f(kDependent ? as[i] + carry : as[i], bs[i]);
  });
}

double ctans_call(double a, double b) { return _ctans({a, b}); }
double direct_denominator(double a, double b) { return std::cos(a + a) + std::cosh(b + b); }
// The routine's operations in one plain function, the reduction inlined.
[[gnu::noinline]] double ctans_bare(double a, double b) {
  const double x = reduce_inline(std::fabs(a + a));
  const double y = std::fabs(b + b);
  const double xx = x * x, yy = y * y;
  double px = 1, py = 1, f = 1, n = 0, d = 0, rel;
  const auto advance = [&] {
    f *= (n += 1);
    f *= (n += 1);
    px *= xx;
    py *= yy;
  };
  do {
    advance();
    d += (py + px) / f;
    advance();
    d += (py - px) / f;
    rel = ((py + px) / f) / d;
  } while (std::fabs(rel) > 0x1.fb49140a1644fp-54);
  return d;
}

#define TAVRIN_BENCH_COMPLEX(name, as, bs, f)                                       \
  void name##_latency(benchmark::State& s) { run_complex<true>(s, as, bs, f); }     \
  void name##_throughput(benchmark::State& s) { run_complex<false>(s, as, bs, f); } \
  BENCHMARK(name##_latency);                                                        \
  BENCHMARK(name##_throughput)

TAVRIN_BENCH_COMPLEX(ctans_pole, pole_a, pole_b, ctans_call);
TAVRIN_BENCH_COMPLEX(ctans_bare_pole, pole_a, pole_b, ctans_bare);
TAVRIN_BENCH_COMPLEX(direct_pole, pole_a, pole_b, direct_denominator);
TAVRIN_BENCH_COMPLEX(ctans_square, square_a, square_b, ctans_call);
TAVRIN_BENCH_COMPLEX(ctans_bare_square, square_a, square_b, ctans_bare);
TAVRIN_BENCH_COMPLEX(direct_square, square_a, square_b, direct_denominator);

// ---- batch entry points -------------------------------------------------

// One batch call over kArgs elements against a loop of scalar calls over the
// same data, each storing its results; ns per element (items processed).
template <typename F>
void run_elements(benchmark::State& state, F f) {
  for (auto _ : state) {
    f();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kArgs);
}

// Magnitudes log-uniform in (10^-hi, 10^-lo], either sign, from a fixed seed.
std::vector<double> log_arguments(double lo, double hi, std::uint64_t seed) {
  std::vector<double> v = arguments(lo, hi, seed);
  for (double& x : v) x = std::copysign(std::pow(10.0, -std::fabs(x)), x);
  return v;
}

std::vector<std::complex<double>> pairs(const std::vector<double>& as,
                                        const std::vector<double>& bs) {
  std::vector<std::complex<double>> z(as.size());
  for (size_t i = 0; i < z.size(); ++i) z[i] = {as[i], bs[i]};
  return z;
}

// Near the pole: a - pi/2 and b log-uniform in 1e-16..1e-2.
const std::vector<std::complex<double>> batch_pole_z = [] {
  std::vector<double> a = log_arguments(2.0, 16.0, 9);
  for (double& x : a) x += kPi / 2;
  return pairs(a, log_arguments(2.0, 16.0, 10));
}();
const std::vector<std::complex<double>> batch_square_z = pairs(square_a, square_b);

std::vector<double> out_c(kArgs), out_s(kArgs);

void batch_redupi(benchmark::State& s) {
  run_elements(s, [] { _redupi_n(kArgs, reduce_x.data(), out_c.data()); });
}
void loop_redupi(benchmark::State& s) {
  run_elements(s, [] {
    for (int i = 0; i < kArgs; ++i) out_c[i] = _redupi(reduce_x[i]);
  });
}
template <const std::vector<std::complex<double>>& z>
void batch_ctans(benchmark::State& s) {
  run_elements(s, [] { _ctans_n(kArgs, z.data(), out_c.data()); });
}
template <const std::vector<std::complex<double>>& z>
void loop_ctans(benchmark::State& s) {
  run_elements(s, [] {
    for (int i = 0; i < kArgs; ++i) out_c[i] = _ctans(z[i]);
  });
}
void batch_cchsh_mid(benchmark::State& s) {
  run_elements(s, [] { _cchsh_n(kArgs, mid_x.data(), out_c.data(), out_s.data()); });
}
void loop_cchsh_mid(benchmark::State& s) {
  run_elements(s, [] {
    for (int i = 0; i < kArgs; ++i) _cchsh(mid_x[i], &out_c[i], &out_s[i]);
  });
}

#if defined(TAVRIN_BENCH_SLEEF) && defined(__x86_64__)
// SLEEF's vector exponential alone over the array, which _cchsh_n over SLEEF
// calls once per vector: the floor of its cost. The AVX variant is declared
// here, for its target, as sleef.h declares it only under -mavx.
extern "C" {
#ifndef __AVX__
__attribute__((target("avx"))) __m256d Sleef_cinz_expd4_u10avx(__m256d);
#endif
}
void vector_exp_sse4(benchmark::State& s) {
  run_elements(s, [] {
    for (int i = 0; i < kArgs; i += 2) {
      _mm_storeu_pd(&out_c[i], Sleef_cinz_expd2_u10sse4(_mm_loadu_pd(&mid_x[i])));
    }
  });
}
__attribute__((target("avx"))) void exp_avx_over_mid() {
  for (int i = 0; i < kArgs; i += 4) {
    _mm256_storeu_pd(&out_c[i], Sleef_cinz_expd4_u10avx(_mm256_loadu_pd(&mid_x[i])));
  }
}
void vector_exp_avx(benchmark::State& s) {
  if (!__builtin_cpu_supports("avx")) {
    s.SkipWithError("no AVX");
    return;
  }
  run_elements(s, exp_avx_over_mid);
}
BENCHMARK(vector_exp_sse4);
BENCHMARK(vector_exp_avx);
#endif

// The batch forms on the best target; also on each target restricted in
// turn, which shows what the vector width buys on this machine.
const struct {
  const char* name;
  void (*batch)(benchmark::State&);
  void (*loop)(benchmark::State&);
} kBatches[] = {
    {"redupi", batch_redupi, loop_redupi},
    {"ctans_square", batch_ctans<batch_square_z>, loop_ctans<batch_square_z>},
    {"ctans_pole", batch_ctans<batch_pole_z>, loop_ctans<batch_pole_z>},
    {"cchsh_mid", batch_cchsh_mid, loop_cchsh_mid},
};

void register_batches() {
  for (const auto& b : kBatches) {
    benchmark::RegisterBenchmark((std::string("batch_") + b.name).c_str(), b.batch);
    benchmark::RegisterBenchmark((std::string("loop_") + b.name).c_str(), b.loop);
  }
#if TAVRIN_SUBR_HAVE_HWY
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    for (const auto& b : kBatches) {
      const std::string name = std::string("target_") + hwy::TargetName(target) + "/" + b.name;
      benchmark::RegisterBenchmark(name.c_str(), [target, f = b.batch](benchmark::State& s) {
        hwy::SetSupportedTargetsForTest(target);
        hwy::GetChosenTarget().DeInit();
        f(s);
        hwy::SetSupportedTargetsForTest(0);
        hwy::GetChosenTarget().DeInit();
      });
    }
  }
#endif
}

// ---- the complex functions --------------------------------------------

using complex = std::complex<double>;

// The sets in the coordinates of tan, w = a + ib; the hyperbolic functions
// take iw = -b + ia, so that tanh meets its poles at y = pi/2 and cosh its
// growth in x.
std::vector<complex> rotated(const std::vector<complex>& w) {
  std::vector<complex> z(w.size());
  for (size_t i = 0; i < z.size(); ++i) z[i] = {-w[i].imag(), w[i].real()};
  return z;
}

// Unit square; |a| < pi/2 with |b| in [1, 20) and [20, 400); |a| < pi with
// |b| < 20; near the pole at pi/2 (a - pi/2 and b log-uniform in 1e-16..1e-2).
const std::vector<complex> cw_square = pairs(arguments(0.0, 1.0, 11), arguments(0.0, 1.0, 12));
const std::vector<complex> cw_b1_20 = pairs(arguments(0.0, kPi / 2, 13), arguments(1.0, 20.0, 14));
const std::vector<complex> cw_b20_400 =
    pairs(arguments(0.0, kPi / 2, 15), arguments(20.0, 400.0, 16));
const std::vector<complex> cw_b20 = pairs(arguments(0.0, kPi, 17), arguments(0.0, 20.0, 18));
const std::vector<complex> cw_pole = batch_pole_z;
const std::vector<complex> ch_square = rotated(cw_square);
const std::vector<complex> ch_b1_20 = rotated(cw_b1_20);
const std::vector<complex> ch_b20_400 = rotated(cw_b20_400);
const std::vector<complex> ch_b20 = rotated(cw_b20);
const std::vector<complex> ch_pole = rotated(cw_pole);

complex libc_ctan(complex z) { return std::tan(z); }
complex libc_ctanh(complex z) { return std::tanh(z); }
complex libc_ccos(complex z) { return std::cos(z); }
complex libc_ccosh(complex z) { return std::cosh(z); }
complex libc_csin(complex z) { return std::sin(z); }
complex libc_csinh(complex z) { return std::sinh(z); }
complex libc_cexp(complex z) { return std::exp(z); }

// Independent calls over the set: throughput.
template <complex (*F)(complex), const std::vector<complex>& z>
void complex_throughput(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kArgs; ++i) {
      complex r = F(z[i]);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * kArgs);
}

// complex_<function>_<set>_tavrin beside complex_<function>_<set>_libc.
#define TAVRIN_BENCH_FUNCTION(fn, set, z)                                                 \
  BENCHMARK(complex_throughput<tavrin_##fn, z>)->Name("complex_" #fn "_" #set "_tavrin"); \
  BENCHMARK(complex_throughput<libc_##fn, z>)->Name("complex_" #fn "_" #set "_libc")

TAVRIN_BENCH_FUNCTION(ctan, square, cw_square);
TAVRIN_BENCH_FUNCTION(ctan, b1_20, cw_b1_20);
TAVRIN_BENCH_FUNCTION(ctan, b20_400, cw_b20_400);
TAVRIN_BENCH_FUNCTION(ctan, pole, cw_pole);
TAVRIN_BENCH_FUNCTION(ctanh, square, ch_square);
TAVRIN_BENCH_FUNCTION(ctanh, b1_20, ch_b1_20);
TAVRIN_BENCH_FUNCTION(ctanh, b20_400, ch_b20_400);
TAVRIN_BENCH_FUNCTION(ctanh, pole, ch_pole);
TAVRIN_BENCH_FUNCTION(ccos, square, cw_square);
TAVRIN_BENCH_FUNCTION(ccos, b20, cw_b20);
TAVRIN_BENCH_FUNCTION(csin, square, cw_square);
TAVRIN_BENCH_FUNCTION(csin, b20, cw_b20);
TAVRIN_BENCH_FUNCTION(ccosh, square, ch_square);
TAVRIN_BENCH_FUNCTION(ccosh, b20, ch_b20);
TAVRIN_BENCH_FUNCTION(csinh, square, ch_square);
TAVRIN_BENCH_FUNCTION(csinh, b20, ch_b20);
TAVRIN_BENCH_FUNCTION(cexp, square, ch_square);
TAVRIN_BENCH_FUNCTION(cexp, b20, ch_b20);

// Registered before main (benchmark_main's), as BENCHMARK registers.
[[maybe_unused]] const bool registered = (register_batches(), true);

}  // namespace
