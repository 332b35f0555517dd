// SPDX-License-Identifier: MIT
// The complex functions' batch forms against a loop of the C library's
// function (glibc's ctan, ...) over the same 4096 arguments in the same
// process, against a loop of the scalar functions, and (over the C library's
// layer) against a loop of the bare layer calls the functions make for those
// arguments: the floor of a batch form that makes them one by one.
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
//   wide_b     a in [-10, 10], 1 <= |b| <= 400 (tan and tanh only);
//   box        real and imaginary parts uniform in [-20, 20].
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "function_steps.h"
#include "mathlib.h"
#include "tavrin_complex.h"

#if TAVRIN_SUBR_HAVE_HWY
#include <hwy/targets.h>
#endif

namespace {

using complex = std::complex<double>;
constexpr size_t kArgs = 4096;
constexpr double kPi = 0x1.921fb54442d18p+1;

struct Rng {
  std::uint64_t s;
  double unit() {
    s = s * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(s >> 11) * 0x1p-53;
  }
  double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
  double sign(double x) { return unit() < 0.5 ? -x : x; }
};

// tan's argument a + ib in the region, from a fixed seed.
std::vector<complex> region(const std::string& name) {
  Rng rng{42};
  std::vector<complex> v(kArgs);
  for (complex& z : v) {
    if (name == "near_pole") {
      const double k = std::floor(rng.uniform(-1000.0, 1001.0));
      const int e = 1 + static_cast<int>(rng.uniform(0.0, 50.0));
      const double a = (k + 0.5) * kPi + rng.sign(std::ldexp(rng.unit(), -e));
      z = {a, rng.sign(std::ldexp(rng.unit(), -e))};
    } else if (name == "square") {
      z = {rng.uniform(-1.0, 1.0), rng.uniform(-1.0, 1.0)};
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

// The layer calls of the functions' main paths, one element, each returning
// a sum of the values: sincos t (none where it is linear, |t| < 2^-27), and
// the hyperbolic pair of u as _cchsh takes it (_cosh and _sinh, or _exp).
double sincos_calls(double t) {
  double s = t, c = 1.0;
  if (!(std::fabs(t) < 0x1p-27)) _sincos(t, &s, &c);
  return s + c;
}
double cchsh_calls(double u) {
  if (std::fabs(u) < 0x1p-27) return u;
  if (std::fabs(u) <= 0.5) return _cosh(u) + _sinh(u);
  return _exp(u);
}

// For tan(a + ib): none near a pole (the pole path's polynomials); sin 2a
// and e^-2|b| beyond |b| = 20; else sincos 2a and cchsh 2b. (Not the far
// form's rare cos a.)
double tan_calls(complex z) {
  using tavrin_fn::ScalarLanes;
  const double a = z.real(), b = z.imag();
  if (std::fabs(b) > 20.0) return _sin(a + a) + _exp(-std::fabs(b + b));
  if (std::fabs(a) <= tavrin_fn::kSeriesReduces) {
    double t, x, lo;
    tavrin_fn::scalar::pole_reduction<ScalarLanes>(a, t, x, lo);
    if (tavrin_fn::scalar::tan_pole_near<ScalarLanes>(a, t, x, b + b)) return 0.0;
  }
  return sincos_calls(a + a) + cchsh_calls(b + b);
}
// For cosh, sinh and exp of x + iy: sincos y, and cchsh x or e^x.
double hyperbolic_calls(complex z) { return sincos_calls(z.imag()) + cchsh_calls(z.real()); }
double exp_calls(complex z) { return sincos_calls(z.imag()) + _exp(z.real()); }

struct Function {
  const char* name;
  complex (*libc)(complex);
  complex (*scalar)(complex);
  void (*batch)(size_t, const complex*, complex*);
  double (*calls)(complex);  // of the argument rotated as the function does
  bool rotated;              // tan's regions through z = -i w (tanh), or cosh's (cos, sin)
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

void loop(benchmark::State& state, const std::vector<complex>& z, complex (*f)(complex)) {
  std::vector<complex> w(z.size());
  for (auto _ : state) {
    for (size_t i = 0; i < z.size(); ++i) w[i] = f(z[i]);
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(z.size()));
}

void batch(benchmark::State& state, const std::vector<complex>& z,
           void (*f)(size_t, const complex*, complex*)) {
  std::vector<complex> w(z.size());
  for (auto _ : state) {
    f(z.size(), z.data(), w.data());
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(z.size()));
}

void calls(benchmark::State& state, const std::vector<complex>& z, double (*f)(complex)) {
  for (auto _ : state) {
    double sum = 0.0;
    for (const complex& x : z) sum += f(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(z.size()));
}

void register_all() {
  for (const Function& f : kFunctions) {
    std::vector<std::string> regions = {"near_pole", "square", "wide_b"};
    if (!f.tan_family) regions = {"square", "box"};
    for (const std::string& r : regions) {
      // The function's own arguments, and the arguments of the function its
      // paths are those of (tan or cosh), for the layer calls.
      std::vector<complex> z = region(r);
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
      const std::string tail = std::string(f.name) + "_" + r;
      benchmark::RegisterBenchmark(("libc_" + tail).c_str(),
                                   [z, g = f.libc](benchmark::State& s) { loop(s, z, g); });
      benchmark::RegisterBenchmark(("scalar_" + tail).c_str(),
                                   [z, g = f.scalar](benchmark::State& s) { loop(s, z, g); });
      benchmark::RegisterBenchmark(("batch_" + tail).c_str(),
                                   [z, g = f.batch](benchmark::State& s) { batch(s, z, g); });
      benchmark::RegisterBenchmark(
          ("calls_" + tail).c_str(),
          [inner, g = f.calls](benchmark::State& s) { calls(s, inner, g); });
#if TAVRIN_SUBR_HAVE_HWY
      for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        const std::string name = std::string("target_") + hwy::TargetName(target) + "/" + tail;
        benchmark::RegisterBenchmark(name.c_str(), [target, z, g = f.batch](benchmark::State& s) {
          hwy::SetSupportedTargetsForTest(target);
          hwy::GetChosenTarget().DeInit();
          batch(s, z, g);
          hwy::SetSupportedTargetsForTest(0);
          hwy::GetChosenTarget().DeInit();
        });
      }
#endif
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
