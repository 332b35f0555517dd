// SPDX-License-Identifier: MIT
// SLEEF's math-library layer: its special values, as _cchsh relies on them;
// _cchsh finite where SLEEF's exponential overflows early; and the layer's
// bits equal to SLEEF's portable scalar functions and to every vector variant
// without fused multiply-add that this machine runs, lane by lane.
#include <gtest/gtest.h>
#include <sleef.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "mathlib.h"
#include "support/bits.h"
#include "support/rng.h"
#include "tavrin_subr.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Function {
  const char* name;
  double (*layer)(double);
  double (*portable)(double);
};

const Function kFunctions[] = {
    {"exp", _exp, [](double x) { return Sleef_cinz_expd1_u10purec(x); }},
    {"cosh", _cosh, [](double x) { return Sleef_cinz_coshd1_u10purec(x); }},
    {"sinh", _sinh, [](double x) { return Sleef_cinz_sinhd1_u10purec(x); }},
};

struct SpecialCase {
  double (*f)(double);
  double x, expected;
  const char* why;
};

const SpecialCase kSpecials[] = {
    {_exp, 0x1.62e42fe102c83p+9, 0x1.ffffc57ca84a9p+1023, "709.78271114955749: the last finite"},
    {_exp, 0x1.62e42fe102c84p+9, kInf, "709.7827111495576 overflows, 1.7e-6 before e^x does"},
    {_exp, 0x1.62e42fefa39efp+9, kInf, "709.782712893384, the C library's last finite"},
    {_exp, kInf, kInf, "+inf"},
    {_exp, -0x1.6232bdd7abcd2p+9, 0x1.000000000007cp-1022, "-708.3964185322641: still normal"},
    {_exp, -0x1.6232bdd7abcd3p+9, 0x0.ffffffffffe7cp-1022, "the next double below: subnormal"},
    {_exp, -0x1.74910d52d3051p+9, 0x1p-1074, "-745.1332191019411: the smallest subnormal"},
    {_exp, -0x1.74910d52d3052p+9, 0.0, "-745.1332191019412 underflows to +0"},
    {_exp, -kInf, 0.0, "-inf gives +0"},
    {_exp, kNaN, kNaN, "NaN"},
    {_exp, -0.0, 1.0, "e^-0 = 1"},
    {_cosh, 0.0, 1.0, "cosh 0"},
    {_cosh, -0.0, 1.0, "cosh -0"},
    {_sinh, 0.0, 0.0, "sinh 0"},
    {_sinh, -0.0, -0.0, "sinh keeps the sign of -0"},
    {_cosh, kNaN, kNaN, "NaN"},
    {_sinh, kNaN, kNaN, "NaN"},
};

TEST(SleefLayer, SpecialValues) {
  for (const SpecialCase& c : kSpecials) {
    SCOPED_TRACE(std::string(c.why) + " at " + describe(c.x));
    EXPECT_SAME_BITS(c.expected, c.f(c.x));
  }
}

// From 709.7827111495576 the layer's exponential overflows although e^x/2 is
// finite: _cchsh takes (0.5 h) h with h = e^(x/2) there, as it does where the
// C library's overflows.
TEST(SleefLayer, CchshFiniteWhereSleefOverflowsEarly) {
  const struct {
    double x, expected;
  } cases[] = {
      {0x1.62e42fe102c83p+9, 0x1.ffffc57ca84a9p+1022},  // 0.5 e on the usual path
      {0x1.62e42fe102c84p+9, 0x1.ffffc57ca88aap+1022},  // (0.5 h) h
      {0x1.62e42fefa39efp+9, 0x1.fffffffffff2ap+1022},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(describe(c.x));
    double ch, sh;
    _cchsh(c.x, &ch, &sh);
    EXPECT_SAME_BITS(c.expected, ch);
    EXPECT_SAME_BITS(c.expected, sh);
  }
}

// Arguments over the ranges that matter to _cchsh, and random bit patterns.
std::vector<double> arguments() {
  std::vector<double> v;
  SplitMix64 rng(21);
  const double ranges[][2] = {{0, 0.5}, {0.5, 20}, {20, 709}, {709, 711}, {-711, -708}};
  for (const auto& r : ranges) {
    for (int i = 0; i < 1 << 16; ++i) {
      const double x = rng.uniform(r[0], r[1]);
      v.push_back((rng.next() & 1) ? -x : x);
    }
  }
  for (int i = 0; i < 1 << 16; ++i) v.push_back(from_bits(rng.next()));
  for (double x : {0.0, -0.0, kInf, -kInf, kNaN}) v.push_back(x);
  return v;
}

TEST(SleefLayer, SameBitsAsThePortableFunctions) {
  const std::vector<double> xs = arguments();
  for (const Function& f : kFunctions) {
    SCOPED_TRACE(f.name);
    long differ = 0;
    for (double x : xs) {
      if (!same_bits(f.portable(x), f.layer(x)) && ++differ <= 5) {
        ADD_FAILURE() << describe(x) << ": layer " << describe(f.layer(x)) << ", portable "
                      << describe(f.portable(x));
      }
    }
    EXPECT_EQ(0, differ);
  }
}

// ---- the vector variants ------------------------------------------------

// One call of a variant: `lanes` arguments in, `lanes` results out, for
// function 0 (exp), 1 (cosh) or 2 (sinh).
struct Variant {
  const char* name;
  int lanes;
  bool (*runs_here)();
  void (*call)(int function, const double* in, double* out);
};

bool always() { return true; }

#if defined(__x86_64__) || defined(_M_X64)
// sleef.h declares the AVX and AVX-512 variants only where the whole unit is
// compiled for them (__AVX__, __AVX512F__); here only the functions that call
// them are.
// Declared for those targets too: their vector arguments pass in AVX registers.
#define TAVRIN_AVX __attribute__((target("avx")))
#define TAVRIN_AVX512 __attribute__((target("avx512f")))
extern "C" {
#ifndef __AVX__
TAVRIN_AVX __m256d Sleef_cinz_expd4_u10avx(__m256d);
TAVRIN_AVX __m256d Sleef_cinz_coshd4_u10avx(__m256d);
TAVRIN_AVX __m256d Sleef_cinz_sinhd4_u10avx(__m256d);
#endif
#ifndef __AVX512F__
TAVRIN_AVX512 __m512d Sleef_cinz_expd8_u10avx512fnofma(__m512d);
TAVRIN_AVX512 __m512d Sleef_cinz_coshd8_u10avx512fnofma(__m512d);
TAVRIN_AVX512 __m512d Sleef_cinz_sinhd8_u10avx512fnofma(__m512d);
#endif
}

void sse2(int f, const double* in, double* out) {
  const __m128d x = _mm_loadu_pd(in);
  _mm_storeu_pd(out, f == 0   ? Sleef_cinz_expd2_u10sse2(x)
                     : f == 1 ? Sleef_cinz_coshd2_u10sse2(x)
                              : Sleef_cinz_sinhd2_u10sse2(x));
}
__attribute__((target("sse4.1"))) void sse4(int f, const double* in, double* out) {
  const __m128d x = _mm_loadu_pd(in);
  _mm_storeu_pd(out, f == 0   ? Sleef_cinz_expd2_u10sse4(x)
                     : f == 1 ? Sleef_cinz_coshd2_u10sse4(x)
                              : Sleef_cinz_sinhd2_u10sse4(x));
}
TAVRIN_AVX void avx(int f, const double* in, double* out) {
  const __m256d x = _mm256_loadu_pd(in);
  _mm256_storeu_pd(out, f == 0   ? Sleef_cinz_expd4_u10avx(x)
                        : f == 1 ? Sleef_cinz_coshd4_u10avx(x)
                                 : Sleef_cinz_sinhd4_u10avx(x));
}
TAVRIN_AVX512 void avx512(int f, const double* in, double* out) {
  const __m512d x = _mm512_loadu_pd(in);
  _mm512_storeu_pd(out, f == 0   ? Sleef_cinz_expd8_u10avx512fnofma(x)
                        : f == 1 ? Sleef_cinz_coshd8_u10avx512fnofma(x)
                                 : Sleef_cinz_sinhd8_u10avx512fnofma(x));
}
const Variant kVariants[] = {
    {"sse2", 2, always, sse2},
    {"sse4", 2, [] { return __builtin_cpu_supports("sse4.1") != 0; }, sse4},
    {"avx", 4, [] { return __builtin_cpu_supports("avx") != 0; }, avx},
    {"avx512fnofma", 8, [] { return __builtin_cpu_supports("avx512f") != 0; }, avx512},
};
#elif defined(__aarch64__)
void advsimd(int f, const double* in, double* out) {
  const float64x2_t x = vld1q_f64(in);
  vst1q_f64(out, f == 0   ? Sleef_cinz_expd2_u10advsimdnofma(x)
                 : f == 1 ? Sleef_cinz_coshd2_u10advsimdnofma(x)
                          : Sleef_cinz_sinhd2_u10advsimdnofma(x));
}
const Variant kVariants[] = {{"advsimdnofma", 2, always, advsimd}};
#else
const Variant kVariants[] = {{"none", 0, always, nullptr}};
#endif

TEST(SleefLayer, VectorVariantsGiveThePortableBits) {
  std::vector<double> xs = arguments();
  xs.resize(xs.size() / 8 * 8);  // whole vectors of every width
  for (const Variant& v : kVariants) {
    if (v.lanes == 0 || !v.runs_here()) {
      std::printf("%s: not on this machine\n", v.name);
      continue;
    }
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(std::string(v.name) + " " + kFunctions[f].name);
      long differ = 0;
      double out[8];
      for (size_t i = 0; i < xs.size(); i += static_cast<size_t>(v.lanes)) {
        v.call(f, &xs[i], out);
        for (int lane = 0; lane < v.lanes; ++lane) {
          const double x = xs[i + static_cast<size_t>(lane)];
          if (!same_bits(kFunctions[f].portable(x), out[lane]) && ++differ <= 5) {
            ADD_FAILURE() << describe(x) << " in lane " << lane << ": " << describe(out[lane]);
          }
        }
      }
      EXPECT_EQ(0, differ);
    }
    std::printf("%s: %zu arguments, the portable bits\n", v.name, xs.size());
  }
}

}  // namespace
