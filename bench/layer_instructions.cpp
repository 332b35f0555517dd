// SPDX-License-Identifier: MIT
// The own layer's array forms and scalar functions once over 4096 fresh
// arguments per function and range, for counting their instructions with
// valgrind (these machines have no hardware counters):
//   valgrind --tool=callgrind --callgrind-out-file=cg.out layer_instructions
//   callgrind_annotate --inclusive=yes cg.out | grep run_
// Each run_F_R function's inclusive count over 4096 elements, divided by
// 4096 / lanes, is the instructions per vector (valgrind runs the AVX2
// target: it has no AVX-512); bench/layer_instructions.sh does the sums.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "mathlib.h"
#include "own_arrays.h"

namespace {

constexpr int kCount = 4096;
constexpr double kPi = 0x1.921fb54442d18p+1;

std::vector<double> uniform(double lo, double hi, std::uint64_t seed) {
  std::vector<double> v(kCount);
  std::uint64_t s = seed;
  for (double& x : v) {
    s = s * 6364136223846793005u + 1442695040888963407u;
    x = lo + (hi - lo) * (static_cast<double>(s >> 11) * 0x1p-53);
  }
  return v;
}

double sink;

#if defined(__GNUC__)
#define TAVRIN_NOINLINE __attribute__((noinline))
#else
#define TAVRIN_NOINLINE
#endif

#define ARRAY_RUN(name, f, lo, hi)                    \
  TAVRIN_NOINLINE void name() {                       \
    const std::vector<double> x = uniform(lo, hi, 1); \
    std::vector<double> y(kCount), z(kCount);         \
    f;                                                \
    sink += y[kCount / 2] + z[kCount / 3];            \
  }

ARRAY_RUN(run_exp_1, tavrin_layer_exp_n(kCount, x.data(), y.data()), -1.0, 1.0)
ARRAY_RUN(run_cosh_20, tavrin_layer_cosh_n(kCount, x.data(), y.data()), -20.0, 20.0)
ARRAY_RUN(run_sinh_05, tavrin_layer_sinh_n(kCount, x.data(), y.data()), -0.5, 0.5)
ARRAY_RUN(run_sin_pi, tavrin_layer_sin_n(kCount, x.data(), y.data()), -kPi, kPi)
ARRAY_RUN(run_sincos_pi, tavrin_layer_sincos_n(kCount, x.data(), y.data(), z.data()), -kPi, kPi)
ARRAY_RUN(run_scalar_exp_1, for (int i = 0; i < kCount; ++i) y[i] = _exp(x[i]), -1.0, 1.0)
ARRAY_RUN(run_scalar_sin_pi, for (int i = 0; i < kCount; ++i) y[i] = _sin(x[i]), -kPi, kPi)
ARRAY_RUN(run_scalar_sincos_pi, for (int i = 0; i < kCount; ++i) _sincos(x[i], &y[i], &z[i]), -kPi,
          kPi)

}  // namespace

int main() {
  // Once to choose the targets, then the counted runs.
  double w[4] = {0.5, 1, 2, 3}, r[4];
  tavrin_layer_exp_n(4, w, r);
  sink = _exp(r[0]);
  run_exp_1();
  run_cosh_20();
  run_sinh_05();
  run_sin_pi();
  run_sincos_pi();
  run_scalar_exp_1();
  run_scalar_sin_pi();
  run_scalar_sincos_pi();
  std::printf("%g\n", sink);
}
