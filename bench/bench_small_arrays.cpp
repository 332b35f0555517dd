// SPDX-License-Identifier: MIT
// The complex functions' array forms on short arrays, 1 to 64 elements,
// against a loop of the scalar function over the same arguments: the array
// form's fixed cost per call, which a caller of short runs (a row of a small
// matrix, a numpy ufunc on a Python complex) pays on every call.
//
// small_scalar_<f>/n  a loop of n scalar calls;
// small_batch_<f>/n   one call of the array form on the n elements, on the
//                     target chosen for this CPU, and on each dispatch
//                     target (target_<name>/small_batch_<f>/n).
//
// The arguments are the unit square's (a and b uniform in [-1, 1]), 4096
// arrays of n made before the timing, each iteration over the next one: a
// branch predictor cannot learn one array repeated. small_ratios.py turns the
// medians into the table of per-element times and ratios.
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#if TAVRIN_SUBR_HAVE_HWY
#include <hwy/targets.h>
#endif

#include "bench_support.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;

struct Function {
  const char* name;
  complex (*scalar)(complex);
  void (*batch)(size_t, const complex*, complex*);
};

const Function kFunctions[] = {
    {"ctan", tavrin_ctan, tavrin_ctan_n}, {"ctanh", tavrin_ctanh, tavrin_ctanh_n},
    {"ccos", tavrin_ccos, tavrin_ccos_n}, {"ccosh", tavrin_ccosh, tavrin_ccosh_n},
    {"csin", tavrin_csin, tavrin_csin_n}, {"csinh", tavrin_csinh, tavrin_csinh_n},
    {"cexp", tavrin_cexp, tavrin_cexp_n},
};

constexpr size_t kArrays = 4096;

// kArrays arrays of n arguments in the unit square, one after the other.
std::vector<complex> arguments(size_t n) {
  bench_support::Rng rng{0x5eed + n};
  std::vector<complex> z(kArrays * n);
  for (complex& v : z) v = {rng.uniform(-1.0, 1.0), rng.uniform(-1.0, 1.0)};
  return z;
}

void run(benchmark::State& state, const Function& f, size_t n, bool batch) {
  const std::vector<complex> z = arguments(n);
  std::vector<complex> w(n);
  size_t k = 0;
  for (auto _ : state) {
    const complex* in = z.data() + k * n;
    k = (k + 1) % kArrays;
    if (batch) {
      f.batch(n, in, w.data());
    } else {
      for (size_t i = 0; i < n; ++i) w[i] = f.scalar(in[i]);
    }
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
  state.SetLabel(tavrin_subr_batch_target());
}

void register_all() {
  for (const Function& f : kFunctions) {
    for (size_t n = 1; n <= 64; ++n) {
      for (const bool batch : {false, true}) {
        const std::string name = std::string(batch ? "small_batch_" : "small_scalar_") + f.name +
                                 "/" + std::to_string(n);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&f, n, batch](benchmark::State& s) { run(s, f, n, batch); });
      }
#if TAVRIN_SUBR_HAVE_HWY
      for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        const std::string name = std::string("target_") + hwy::TargetName(target) +
                                 "/small_batch_" + f.name + "/" + std::to_string(n);
        benchmark::RegisterBenchmark(name.c_str(), [&f, n, target](benchmark::State& s) {
          bench_support::on_target(target, [&] { run(s, f, n, true); });
        });
      }
#endif
    }
  }
}

// Registered before main (benchmark_main's), as BENCHMARK registers.
[[maybe_unused]] const bool registered = (register_all(), true);

}  // namespace
