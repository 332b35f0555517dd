// SPDX-License-Identifier: MIT
// Layer report: the three math layers side by side against MPFR at 256 bits,
// in one program: the library's own (the templates of layer_steps.h on one
// double, and own.cpp's symbols for the bits of _sincos), the C library's,
// and SLEEF's cinz u10 functions where the build has SLEEF.
//
//   layer_report [--count N] [--threads T]
//   layer_report --near-half-pi | --check-near-half-pi
//
// For exp, cosh, sinh, sin and cos, over random inputs per range: the error
// in ulp in round to nearest (maximum, mean, the worst input in
// hexadecimal); in each of the four rounding modes, the largest error, the
// results that are not finite where the correctly rounded one is, and the
// invalid, overflow and divide-by-zero flags raised that the value does not
// call for; the own layer's _sincos against its _sin and _cos bit for bit.
// Then the doubles nearest multiples of pi/2 (the hard cases of the
// reduction), and C's Annex F special values of the own layer.
// The exit status is 1 where the own layer breaks its contract: an error
// above 1 ulp in round to nearest or 1.5 ulp in a directed mode (over the
// random ranges and the doubles nearest multiples of pi/2), a result that is not finite where the
// correctly rounded one is (any mode), a spurious flag (any mode), a special
// value or a flag of it wrong, sincos bits that are not those of sin and cos.
//
// --near-half-pi writes tests/support/near_multiples_of_half_pi.h, the
// doubles of each binade from 1 to the largest double nearest an even and an
// odd multiple of pi/2, with their sine and cosine from MPFR;
// --check-near-half-pi compares the committed header with that search (the
// test NearMultiplesOfHalfPi.TableMatchesSearch).
//
// ulp: the spacing of doubles in the binade of the exact value. Beyond the
// largest double only the correctly rounded result counts (+-inf or
// +-DBL_MAX by the mode): 0 ulp if it is that, infinite otherwise.
#include <fenv.h>
#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "layer_steps.h"
#include "mathlib.h"
#include "support/near_multiples_of_half_pi.h"
#include "support/rng.h"
#ifdef TAVRIN_LAYER_REPORT_SLEEF
#include <sleef.h>
#endif

namespace {

constexpr mpfr_prec_t kPrec = 256;

// ---- the functions of each layer --------------------------------------

enum Fn { kExp, kCosh, kSinh, kSin, kCos, kFns };
const char* const kFnNames[kFns] = {"exp", "cosh", "sinh", "sin", "cos"};

using tavrin_layer::ScalarLanes;
namespace steps = tavrin_layer::scalar;

double own_exp(double x) { return steps::exp<ScalarLanes>(x); }
double own_cosh(double x) { return steps::cosh<ScalarLanes>(x); }
double own_sinh(double x) { return steps::sinh<ScalarLanes>(x); }
double own_sin(double x) {
  double s, c;
  steps::sincos<ScalarLanes>(x, s, c);
  return s;
}
double own_cos(double x) {
  double s, c;
  steps::sincos<ScalarLanes>(x, s, c);
  return c;
}

double libc_exp(double x) { return std::exp(x); }
double libc_cosh(double x) { return std::cosh(x); }
double libc_sinh(double x) { return std::sinh(x); }
double libc_sin(double x) { return std::sin(x); }
double libc_cos(double x) { return std::cos(x); }

#ifdef TAVRIN_LAYER_REPORT_SLEEF
double sleef_exp(double x) { return Sleef_cinz_expd1_u10purec(x); }
double sleef_cosh(double x) { return Sleef_cinz_coshd1_u10purec(x); }
double sleef_sinh(double x) { return Sleef_cinz_sinhd1_u10purec(x); }
double sleef_sin(double x) { return Sleef_cinz_sind1_u10purec(x); }
double sleef_cos(double x) { return Sleef_cinz_cosd1_u10purec(x); }
#endif

using Fp = double (*)(double);

#ifdef TAVRIN_LAYER_REPORT_SLEEF
constexpr int kLayers = 3;
#else
constexpr int kLayers = 2;
#endif
const char* const kLayerNames[3] = {"own", "glibc", "SLEEF"};

// Read through a volatile pointer at each call: SLEEF declares its functions
// const, and a call the compiler can see through could be moved across a
// change of rounding mode or the test of the flags.
Fp kImpl[3][kFns] = {
    {own_exp, own_cosh, own_sinh, own_sin, own_cos},
    {libc_exp, libc_cosh, libc_sinh, libc_sin, libc_cos},
#ifdef TAVRIN_LAYER_REPORT_SLEEF
    {sleef_exp, sleef_cosh, sleef_sinh, sleef_sin, sleef_cos},
#else
    {nullptr, nullptr, nullptr, nullptr, nullptr},
#endif
};

double call(int layer, int fn, double x) {
  Fp volatile* slot = &kImpl[layer][fn];
  const Fp f = *slot;
  volatile double y = f(x);
  return y;
}

constexpr int kModes = 4;
const int kModeValues[kModes] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
const char* const kModeNames[kModes] = {"nearest", "upward", "downward", "toward zero"};
const mpfr_rnd_t kModeRnd[kModes] = {MPFR_RNDN, MPFR_RNDU, MPFR_RNDD, MPFR_RNDZ};

constexpr int kFlags = 3;
const int kFlagValues[kFlags] = {FE_INVALID, FE_OVERFLOW, FE_DIVBYZERO};
const char* const kFlagNames[kFlags] = {"invalid", "overflow", "divbyzero"};
constexpr int kWatched = FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO;

// y = f(x) in the rounding mode, and the watched flags it raised.
double call_in_mode(int layer, int fn, double x, int mode, int& raised) {
  fesetround(kModeValues[mode]);
  feclearexcept(FE_ALL_EXCEPT);
  const double y = call(layer, fn, x);
  raised = fetestexcept(kWatched);
  fesetround(FE_TONEAREST);
  return y;
}

// ---- MPFR ----------------------------------------------------------------

struct Big {
  mpfr_t v;
  explicit Big(mpfr_prec_t prec = kPrec) { mpfr_init2(v, prec); }
  ~Big() { mpfr_clear(v); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
};

void exact_value(int fn, double x, Big& out) {
  Big a;
  mpfr_set_d(a.v, x, MPFR_RNDN);
  switch (fn) {
    case kExp:
      mpfr_exp(out.v, a.v, MPFR_RNDN);
      break;
    case kCosh:
      mpfr_cosh(out.v, a.v, MPFR_RNDN);
      break;
    case kSinh:
      mpfr_sinh(out.v, a.v, MPFR_RNDN);
      break;
    case kSin:
      mpfr_sin(out.v, a.v, MPFR_RNDN);
      break;
    default:
      mpfr_cos(out.v, a.v, MPFR_RNDN);
      break;
  }
}

// Beyond the largest double in magnitude (infinite or finite).
bool beyond_range(const Big& exact) {
  if (mpfr_nan_p(exact.v)) return false;
  return mpfr_cmp_d(exact.v, DBL_MAX) > 0 || mpfr_cmp_d(exact.v, -DBL_MAX) < 0;
}

// The error of `got` in ulp against the exact value, in the rounding mode.
double ulp_error(double got, const Big& exact, int mode) {
  if (mpfr_nan_p(exact.v)) return std::isnan(got) ? 0.0 : INFINITY;
  if (std::isnan(got)) return INFINITY;
  if (beyond_range(exact)) return got == mpfr_get_d(exact.v, kModeRnd[mode]) ? 0.0 : INFINITY;
  if (std::isinf(got)) return INFINITY;
  if (mpfr_zero_p(exact.v)) return got == 0.0 ? 0.0 : INFINITY;
  Big diff;
  mpfr_sub_d(diff.v, exact.v, got, MPFR_RNDN);
  mpfr_abs(diff.v, diff.v, MPFR_RNDN);
  // exact = m * 2^e with m in [0.5, 1): a double's ulp there is 2^(e - 53).
  const long e = std::max<long>(mpfr_get_exp(exact.v), -1021);
  mpfr_mul_2si(diff.v, diff.v, -(e - 53), MPFR_RNDN);
  return mpfr_get_d(diff.v, MPFR_RNDN);
}

std::string hex(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

std::uint64_t bits_of(double x) {
  std::uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

double from_bits(std::uint64_t u) {
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
}

bool same_bits(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || bits_of(a) == bits_of(b);
}

// ---- the statistics ---------------------------------------------------------

struct Stats {
  double max_ulp = 0;
  double sum_ulp = 0;
  long n = 0;
  double worst = NAN;
  long non_finite = 0;         // not finite where the correctly rounded value is
  long spurious[kFlags] = {};  // flags the value does not call for

  void add(double err, double x) {
    sum_ulp += err;
    ++n;
    if (err > max_ulp || std::isnan(worst)) {
      max_ulp = err;
      worst = x;
    }
  }
  // Merged in a fixed order, so that the worst input does not depend on the
  // threads.
  void merge(const Stats& o) {
    if (o.n == 0) return;
    if (o.max_ulp > max_ulp || std::isnan(worst)) {
      max_ulp = o.max_ulp;
      worst = o.worst;
    }
    sum_ulp += o.sum_ulp;
    n += o.n;
    non_finite += o.non_finite;
    for (int f = 0; f < kFlags; ++f) spurious[f] += o.spurious[f];
  }
  double mean() const { return n ? sum_ulp / static_cast<double>(n) : 0.0; }
};

// One function in one layer and mode: the error, the finiteness and the
// flags of y = f(x) against the exact value.
void record(Stats& s, double x, double y, int raised, const Big& exact, int mode) {
  const double err = ulp_error(y, exact, mode);
  s.add(err, x);
  const bool rounded_finite = std::isfinite(mpfr_get_d(exact.v, kModeRnd[mode]));
  if (!std::isfinite(y) && rounded_finite && !mpfr_nan_p(exact.v)) ++s.non_finite;
  // invalid only for a NaN from a finite or infinite argument that asks for
  // it (never for the random finite arguments here), overflow only where the
  // exact value is beyond the largest double, divide-by-zero never.
  const bool invalid_ok = std::isinf(x) && mpfr_nan_p(exact.v);
  const bool overflow_ok = std::isfinite(x) && beyond_range(exact);
  if ((raised & FE_INVALID) && !invalid_ok) ++s.spurious[0];
  if ((raised & FE_OVERFLOW) && !overflow_ok) ++s.spurious[1];
  if (raised & FE_DIVBYZERO) ++s.spurious[2];
}

// ---- the ranges ---------------------------------------------------------------

constexpr double kPi = 0x1.921fb54442d18p+1;

// A finite double with a uniformly random exponent field (subnormals
// included), significand and sign.
double any_finite(SplitMix64& r) {
  const std::uint64_t e = r.next() % 2047;
  const std::uint64_t m = r.next() >> 12;
  const std::uint64_t s = r.next() & 1;
  return from_bits((s << 63) | (e << 52) | m);
}

struct Range {
  const char* name;
  Fn fns[2];  // one or two functions of the same inputs (kFns: none)
  std::uint64_t seed;
  double (*sample)(SplitMix64&);
};

const Range kRanges[] = {
    {"[-1, 1]", {kExp, kFns}, 201, [](SplitMix64& r) { return r.uniform(-1, 1); }},
    {"[-745.2, 709.8]", {kExp, kFns}, 202, [](SplitMix64& r) { return r.uniform(-745.2, 709.8); }},
    {"[-745.2, -708] (subnormal results)",
     {kExp, kFns},
     203,
     [](SplitMix64& r) { return r.uniform(-745.2, -708); }},
    {"[-0.5, 0.5]", {kCosh, kSinh}, 204, [](SplitMix64& r) { return r.uniform(-0.5, 0.5); }},
    {"[-1, 1]", {kCosh, kSinh}, 205, [](SplitMix64& r) { return r.uniform(-1, 1); }},
    {"[-22, 22]", {kCosh, kSinh}, 206, [](SplitMix64& r) { return r.uniform(-22, 22); }},
    {"[-710.5, 710.5]",
     {kCosh, kSinh},
     207,
     [](SplitMix64& r) { return r.uniform(-710.5, 710.5); }},
    {"[-pi/4, pi/4]",
     {kSin, kCos},
     208,
     [](SplitMix64& r) { return r.uniform(-kPi / 4, kPi / 4); }},
    {"[-2pi, 2pi]", {kSin, kCos}, 209, [](SplitMix64& r) { return r.uniform(-2 * kPi, 2 * kPi); }},
    {"[-1e5, 1e5]", {kSin, kCos}, 210, [](SplitMix64& r) { return r.uniform(-1e5, 1e5); }},
    {"[-2^20, 2^20]", {kSin, kCos}, 211, [](SplitMix64& r) { return r.uniform(-0x1p20, 0x1p20); }},
    {"2^-10 <= \\|x\\| < 2^73 (9.4e21), log-uniform",
     {kSin, kCos},
     212,
     [](SplitMix64& r) { return r.log_uniform(-10, 73); }},
    {"every finite double, log-uniform exponent", {kSin, kCos}, 213, any_finite},
};
constexpr size_t kRangeCount = std::size(kRanges);

int functions_of(const Range& r) { return r.fns[1] == kFns ? 1 : 2; }

// Everything measured over one range: [function of the range][layer][mode],
// and the own layer's _sincos bits against its _sin and _cos (templates and
// own.cpp's symbols), per mode.
struct RangeResult {
  Stats s[2][3][kModes];
  long sincos_mismatch[kModes] = {};
  double sincos_first = NAN;  // the first input where they differ

  void merge(const RangeResult& o) {
    for (int f = 0; f < 2; ++f)
      for (int l = 0; l < 3; ++l)
        for (int m = 0; m < kModes; ++m) s[f][l][m].merge(o.s[f][l][m]);
    for (int m = 0; m < kModes; ++m) sincos_mismatch[m] += o.sincos_mismatch[m];
    if (std::isnan(sincos_first)) sincos_first = o.sincos_first;
  }
};

// In the mode: the templates' sincos, own.cpp's _sincos, _sin and _cos give
// the bits of the templates' sin and cos.
bool sincos_agrees(double x, int mode) {
  fesetround(kModeValues[mode]);
  volatile double in = x;
  double s, c, ls, lc;
  steps::sincos<ScalarLanes>(in, s, c);
  _sincos(in, &ls, &lc);
  const volatile double s1 = own_sin(in), c1 = own_cos(in);
  const volatile double s2 = _sin(in), c2 = _cos(in);
  fesetround(FE_TONEAREST);
  return same_bits(s, s1) && same_bits(c, c1) && same_bits(ls, s1) && same_bits(lc, c1) &&
         same_bits(s2, s1) && same_bits(c2, c1);
}

void measure_one(const Range& range, double x, RangeResult& out) {
  const int nf = functions_of(range);
  for (int f = 0; f < nf; ++f) {
    const int fn = range.fns[f];
    Big exact;
    exact_value(fn, x, exact);
    for (int l = 0; l < kLayers; ++l) {
      for (int m = 0; m < kModes; ++m) {
        int raised;
        const double y = call_in_mode(l, fn, x, m, raised);
        record(out.s[f][l][m], x, y, raised, exact, m);
      }
    }
  }
  if (range.fns[0] == kSin) {
    for (int m = 0; m < kModes; ++m) {
      if (!sincos_agrees(x, m)) {
        ++out.sincos_mismatch[m];
        if (std::isnan(out.sincos_first)) out.sincos_first = x;
      }
    }
  }
}

constexpr long kChunk = 1 << 14;

// Every range in chunks of kChunk inputs, each chunk from its own generator
// (seeded by the range and the chunk's place), on a pool of threads: the
// figures depend on the count only.
std::vector<RangeResult> measure_all(long count, unsigned threads) {
  const long chunks = (count + kChunk - 1) / kChunk;
  std::vector<RangeResult> parts(kRangeCount * static_cast<size_t>(chunks));
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (;;) {
      const size_t task = next++;
      if (task >= parts.size()) break;
      const Range& range = kRanges[task / static_cast<size_t>(chunks)];
      const long chunk = static_cast<long>(task % static_cast<size_t>(chunks));
      SplitMix64 rng(range.seed * 0x100000001B3u + static_cast<std::uint64_t>(chunk));
      const long n = std::min(kChunk, count - chunk * kChunk);
      for (long i = 0; i < n; ++i) measure_one(range, range.sample(rng), parts[task]);
    }
    mpfr_free_cache();
  };
  std::vector<std::future<void>> jobs;
  for (unsigned t = 0; t < threads; ++t) jobs.push_back(std::async(std::launch::async, worker));
  for (auto& j : jobs) j.get();
  std::vector<RangeResult> results(kRangeCount);
  for (size_t i = 0; i < parts.size(); ++i)
    results[i / static_cast<size_t>(chunks)].merge(parts[i]);
  return results;
}

// ---- the doubles nearest multiples of pi/2 ----------------------------------

// A double of the binade [2^e, 2^(e+1)) is x = m 2^(e-52), m an integer in
// [2^52, 2^53), and x - k pi/2 = (m alpha - k) pi/2 with alpha = 2^(e-52) 2/pi:
// x is near a multiple of pi/2 where m alpha is near an integer. alpha has up
// to 973 bits before the point, and the fraction of m alpha is wanted to
// beyond 2^-160: the search works with 1400 bits.
constexpr mpfr_prec_t kSearchPrec = 1400;

struct Near {
  double x = 0;
  double distance = INFINITY;  // |m alpha - k|
  int quadrant = 0;            // k mod 4
};

// m alpha minus its nearest integer k, and k mod 4.
std::pair<double, int> off_integer(const Big& alpha, long m) {
  Big t(kSearchPrec), k(kSearchPrec);
  mpfr_mul_si(t.v, alpha.v, m, MPFR_RNDN);
  mpfr_round(k.v, t.v);
  mpfr_sub(t.v, t.v, k.v, MPFR_RNDN);
  mpz_t z;
  mpz_init(z);
  mpfr_get_z(z, k.v, MPFR_RNDN);
  const int q = static_cast<int>(mpz_fdiv_ui(z, 4));
  mpz_clear(z);
  return {mpfr_get_d(t.v, MPFR_RNDN), q};
}

// The doubles of the binade 2^e nearest an even and an odd multiple of pi/2,
// from the continued fraction of the fraction of alpha. Every m is a q + b r
// for two consecutive convergent denominators r < q <= 2^53, and m alpha -
// (a p + b s) = a d + b f with d, f the convergents' signed errors (|d| <
// |f| < 1/q); for a fixed b the error is linear in a. The candidates: for
// the last eight pairs, each b in [-6, 6], a at both ends of its range and
// beside the zero of a d + b f. Only a double within pi/8 of its multiple
// counts (|m alpha - k| < 1/4).
std::pair<Near, Near> nearest_half_pi_multiples(int e) {
  const long m_lo = 1L << 52, m_hi = (1L << 53) - 1;
  Big alpha(kSearchPrec), y(kSearchPrec), a(kSearchPrec);
  mpfr_const_pi(alpha.v, MPFR_RNDN);
  mpfr_ui_div(alpha.v, 2, alpha.v, MPFR_RNDN);
  mpfr_mul_2si(alpha.v, alpha.v, e - 52, MPFR_RNDN);
  mpfr_frac(y.v, alpha.v, MPFR_RNDN);
  std::vector<long> q{1, 0};
  for (;;) {
    mpfr_floor(a.v, y.v);
    const long an = mpfr_fits_slong_p(a.v, MPFR_RNDN) ? mpfr_get_si(a.v, MPFR_RNDN) : LONG_MAX;
    if (an > 0 && q.back() > (m_hi - q[q.size() - 2]) / an) break;
    q.push_back(an * q.back() + q[q.size() - 2]);
    mpfr_sub(y.v, y.v, a.v, MPFR_RNDN);
    if (mpfr_zero_p(y.v)) break;
    mpfr_ui_div(y.v, 1, y.v, MPFR_RNDN);
  }
  Near none;
  none.distance = 0.25;
  Near best[2] = {none, none};  // even, odd multiples
  auto consider = [&](long m) {
    if (m < m_lo || m > m_hi) return;
    const auto [off, quadrant] = off_integer(alpha, m);
    const Near c{std::ldexp(static_cast<double>(m), e - 52), std::fabs(off), quadrant};
    Near& b = best[quadrant & 1];
    if (c.distance < b.distance || (c.distance == b.distance && c.x < b.x)) b = c;
  };
  const size_t n = q.size() - 1;
  for (size_t i = std::max<size_t>(n, 10) - 8; i <= n; ++i) {
    const long qi = q[i], ri = q[i - 1];
    if (qi <= 0) continue;
    const double d = off_integer(alpha, qi).first;
    const double f = off_integer(alpha, ri).first;
    for (long b = -6; b <= 6; ++b) {
      const long lo_num = m_lo - b * ri, hi_num = m_hi - b * ri;
      const long a_lo = lo_num > 0 ? (lo_num + qi - 1) / qi : 0;
      const long a_hi = hi_num >= 0 ? hi_num / qi : -1;
      if (a_lo > a_hi) continue;
      const double zero = d != 0 ? -static_cast<double>(b) * f / d : 0.0;
      const long a_zero =
          static_cast<long>(std::clamp(zero, static_cast<double>(a_lo), static_cast<double>(a_hi)));
      for (long ai : {a_lo, a_lo + 1, a_hi - 1, a_hi, a_zero - 1, a_zero, a_zero + 1, a_zero + 2})
        if (ai >= 0) consider(ai * qi + b * ri);
    }
  }
  return {best[0], best[1]};
}

struct NearRow {
  int binade;
  Near near;
};

// Per binade from 2^0 to 2^1023: the double nearest an even multiple, then
// the one nearest an odd multiple (where there is one).
std::vector<NearRow> near_half_pi_search() {
  const int first = 0, last = 1023;
  std::vector<std::future<std::pair<Near, Near>>> jobs;
  std::vector<std::pair<Near, Near>> found;
  const int batch = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int e = first; e <= last; e += batch) {
    jobs.clear();
    for (int k = e; k < std::min(e + batch, last + 1); ++k) {
      jobs.push_back(std::async(std::launch::async, [k] {
        auto r = nearest_half_pi_multiples(k);
        mpfr_free_cache();
        return r;
      }));
    }
    for (auto& j : jobs) found.push_back(j.get());
  }
  std::vector<NearRow> rows;
  for (int e = first; e <= last; ++e) {
    const auto& [even, odd] = found[static_cast<size_t>(e - first)];
    if (even.x != 0) rows.push_back({e, even});
    if (odd.x != 0) rows.push_back({e, odd});
  }
  return rows;
}

// sin x or cos x correctly rounded, and the rest (exact minus rounded)
// rounded.
std::pair<double, double> rounded_and_rest(int fn, double x) {
  Big exact;
  exact_value(fn, x, exact);
  const double hi = mpfr_get_d(exact.v, MPFR_RNDN);
  mpfr_sub_d(exact.v, exact.v, hi, MPFR_RNDN);
  return {hi, mpfr_get_d(exact.v, MPFR_RNDN)};
}

int print_near_half_pi_header() {
  const auto rows = near_half_pi_search();
  std::printf(
      "// SPDX-License-Identifier: MIT\n"
      "// Hard cases for the reduction by pi/2: in each binade from 2^0 to 2^1023, the\n"
      "// double nearest an even multiple of pi/2 (where sin x is tiny) and the double\n"
      "// nearest an odd multiple (where cos x is), as `layer_report --near-half-pi`\n"
      "// finds them from the continued fraction of 2^(e-52) 2/pi, with sin x and cos x\n"
      "// correctly rounded and the rest of each (the exact value minus the rounded\n"
      "// one, rounded) from MPFR. The nearest of all is 0x1.6ac5b262ca1ffp+849\n"
      "// (6381956970095103 2^797), 2^-60.9 from its multiple.\n"
      "// Written by layer_report --near-half-pi; checked by\n"
      "// NearMultiplesOfHalfPi.TableMatchesSearch.\n"
      "#ifndef TAVRIN_TESTS_NEAR_MULTIPLES_OF_HALF_PI_H\n"
      "#define TAVRIN_TESTS_NEAR_MULTIPLES_OF_HALF_PI_H\n\n"
      "struct NearMultipleOfHalfPi {\n"
      "  double x;\n"
      "  double sin, sin_rest;  // sin x = sin + sin_rest to 2^-53 of sin_rest\n"
      "  double cos, cos_rest;\n"
      "};\n\n"
      "// clang-format off\n"
      "inline constexpr NearMultipleOfHalfPi kNearMultiplesOfHalfPi[] = {\n");
  for (const NearRow& row : rows) {
    const auto [s, sr] = rounded_and_rest(kSin, row.near.x);
    const auto [c, cr] = rounded_and_rest(kCos, row.near.x);
    std::printf("    {%a, %a, %a, %a, %a},  // 2^%d, k mod 4 = %d\n", row.near.x, s, sr, c, cr,
                row.binade, row.near.quadrant);
  }
  std::printf(
      "};\n"
      "// clang-format on\n\n"
      "#endif  // TAVRIN_TESTS_NEAR_MULTIPLES_OF_HALF_PI_H\n");
  mpfr_free_cache();
  return 0;
}

// The committed table against the search and MPFR, entry by entry.
int check_near_half_pi_table() {
  const auto rows = near_half_pi_search();
  const size_t kept = std::size(kNearMultiplesOfHalfPi);
  int mismatches = 0;
  for (size_t i = 0; i < std::max(rows.size(), kept); ++i) {
    if (i < rows.size() && i < kept) {
      const NearMultipleOfHalfPi& t = kNearMultiplesOfHalfPi[i];
      const double x = rows[i].near.x;
      const auto [s, sr] = rounded_and_rest(kSin, x);
      const auto [c, cr] = rounded_and_rest(kCos, x);
      if (same_bits(t.x, x) && same_bits(t.sin, s) && same_bits(t.sin_rest, sr) &&
          same_bits(t.cos, c) && same_bits(t.cos_rest, cr))
        continue;
      std::printf(
          "entry %zu: the search gives {%a, %a, %a, %a, %a} (2^%d), the header {%a, %a, %a, %a, "
          "%a}\n",
          i, x, s, sr, c, cr, rows[i].binade, t.x, t.sin, t.sin_rest, t.cos, t.cos_rest);
    } else if (i < rows.size()) {
      std::printf("entry %zu: the search gives %a (2^%d), the header nothing\n", i, rows[i].near.x,
                  rows[i].binade);
    } else {
      std::printf("entry %zu: the header has %a, the search nothing\n", i,
                  kNearMultiplesOfHalfPi[i].x);
    }
    ++mismatches;
  }
  std::printf("near_multiples_of_half_pi.h: %zu entries, %d differ from the search\n", kept,
              mismatches);
  mpfr_free_cache();
  return mismatches == 0 ? 0 : 1;
}

// ---- the special values --------------------------------------------------------

struct Special {
  Fn fn;
  double x;
};

// The doubles either side of f(x) = t: below and above the exact x
// (increasing f).
std::pair<double, double> around(int (*inverse)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), const Big& t) {
  Big x;
  inverse(x.v, t.v, MPFR_RNDN);
  const double below = mpfr_get_d(x.v, MPFR_RNDD);
  return {below, std::nextafter(below, INFINITY)};
}

std::vector<Special> special_values() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = 0x1p-1074;
  std::vector<Special> v;
  for (int fn = 0; fn < kFns; ++fn)
    for (double x : {0.0, -0.0, HUGE_VAL, -HUGE_VAL, nan, tiny, -tiny, DBL_MIN, -DBL_MIN})
      v.push_back({static_cast<Fn>(fn), x});
  // Where the result overflows: the exact value is at least DBL_MAX + ulp/2.
  Big limit;
  mpfr_set_d(limit.v, DBL_MAX, MPFR_RNDN);
  mpfr_add_d(limit.v, limit.v, 0x1p970, MPFR_RNDN);
  const auto exp_over = around(mpfr_log, limit);
  const auto cosh_over = around(mpfr_acosh, limit);
  const auto sinh_over = around(mpfr_asinh, limit);
  // Where e^x rounds to 0: e^x at most 2^-1075.
  Big low;
  mpfr_set_ui_2exp(low.v, 1, -1075, MPFR_RNDN);
  const auto exp_zero = around(mpfr_log, low);
  for (double x : {exp_over.first, exp_over.second, exp_zero.first, exp_zero.second, -708.0,
                   0x1p-54, -0x1p-54, 0x1p-53, DBL_MAX, -DBL_MAX})
    v.push_back({kExp, x});
  for (double s : {1.0, -1.0}) {
    for (double x : {cosh_over.first, cosh_over.second, 0x1p-27, DBL_MAX})
      v.push_back({kCosh, s * x});
    for (double x : {sinh_over.first, sinh_over.second, 0x1p-27, DBL_MAX})
      v.push_back({kSinh, s * x});
    for (int fn : {kSin, kCos})
      for (double x :
           {DBL_MAX, 0x1p-27, std::nextafter(0x1p-27, 0.0), 0x1p20, std::nextafter(0x1p20, 0.0)})
        v.push_back({static_cast<Fn>(fn), s * x});
  }
  return v;
}

// The flags a value calls for: invalid for sin and cos of an infinity (a
// NaN from a non-NaN), overflow where the exact value is beyond the largest
// double from a finite argument.
int flags_called_for(double x, const Big& exact) {
  int f = 0;
  if (!std::isnan(x) && mpfr_nan_p(exact.v)) f |= FE_INVALID;
  if (std::isfinite(x) && beyond_range(exact)) f |= FE_OVERFLOW;
  return f;
}

std::string flag_list(int f) {
  std::string s;
  for (int i = 0; i < kFlags; ++i)
    if (f & kFlagValues[i]) s += (s.empty() ? "" : ", ") + std::string(kFlagNames[i]);
  return s.empty() ? "-" : s;
}

// The Annex F table: the own layer's result and flags against the correctly
// rounded value (bit for bit for zeros, infinities and NaNs; finite results
// within 1 ulp) and the flags it calls for. Returns the failures.
// The own layer's contract on the error: 1 ulp to nearest (0.76 measured),
// 1.5 in the directed modes (1.41 measured), where a result is then at most
// one double from the correctly rounded one.
double bound_of_mode(int mode) { return mode == 0 ? 1.0 : 1.5; }

int print_special_values() {
  int failures = 0;
  std::printf(
      "\nC Annex F special values of the own layer, round to nearest: the result against the "
      "correctly rounded value (bit for bit for zeros, infinities and NaNs, within 1 ulp "
      "otherwise), and the invalid, overflow and divide-by-zero flags raised against those the "
      "value calls for. glibc and SLEEF give the same result where their column says so.\n\n"
      "| function | x | correctly rounded | own | own ulp | flags called for | own flags | pass "
      "| glibc | SLEEF |\n|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Special& sp : special_values()) {
    Big exact;
    exact_value(sp.fn, sp.x, exact);
    const double want = mpfr_get_d(exact.v, MPFR_RNDN);
    int raised;
    const double got = call_in_mode(0, sp.fn, sp.x, 0, raised);
    const double err = ulp_error(got, exact, 0);
    const bool value_ok = same_bits(got, want) || (std::isfinite(want) && want != 0 && err < 1);
    const int called = flags_called_for(sp.x, exact);
    const bool pass = value_ok && raised == called;
    if (!pass) ++failures;
    std::string others[2];
    for (int l = 1; l < 3; ++l) {
      if (l >= kLayers) {
        others[l - 1] = "n/a";
        continue;
      }
      int r;
      const double y = call_in_mode(l, sp.fn, sp.x, 0, r);
      others[l - 1] = same_bits(y, got) ? "same" : "`" + hex(y) + "`";
      if (r != raised) others[l - 1] += " (flags: " + flag_list(r) + ")";
    }
    std::printf("| %s | `%a` | `%a` | `%a` | %.3g | %s | %s | %s | %s | %s |\n", kFnNames[sp.fn],
                sp.x, want, got, err, flag_list(called).c_str(), flag_list(raised).c_str(),
                pass ? "pass" : "**FAIL**", others[0].c_str(), others[1].c_str());
  }
  return failures;
}

// ---- the report -------------------------------------------------------------------

// Each layer's sin and cos over the hard table, both signs, in each
// rounding mode; the own layer must stay within its bound of the mode.
int print_hard_table() {
  int failures = 0;
  std::printf(
      "\nThe %zu doubles nearest even and odd multiples of pi/2, one of each per binade from 2^0 "
      "to 2^1023 (tests/support/near_multiples_of_half_pi.h), and their negatives, in each "
      "rounding mode:\n\n| function | mode | layer | max ulp | mean ulp | worst input "
      "|\n|---|---|---|---|---|---|\n",
      std::size(kNearMultiplesOfHalfPi));
  for (int fn : {kSin, kCos}) {
    for (int m = 0; m < kModes; ++m) {
      for (int l = 0; l < kLayers; ++l) {
        Stats s;
        for (const NearMultipleOfHalfPi& row : kNearMultiplesOfHalfPi) {
          for (double x : {row.x, -row.x}) {
            Big exact;
            exact_value(fn, x, exact);
            int raised;
            const double y = call_in_mode(l, fn, x, m, raised);
            record(s, x, y, raised, exact, m);
          }
        }
        std::printf("| %s | %s | %s | %.4f | %.3f | `%a` |\n", kFnNames[fn], kModeNames[m],
                    kLayerNames[l], s.max_ulp, s.mean(), s.worst);
        if (l == 0 &&
            (s.max_ulp > bound_of_mode(m) || s.spurious[0] + s.spurious[1] + s.spurious[2] > 0))
          ++failures;
      }
    }
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 10000000;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
      count = std::max(1L, std::atol(argv[++i]));
    } else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) {
      threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (!std::strcmp(argv[i], "--near-half-pi")) {
      return print_near_half_pi_header();
    } else if (!std::strcmp(argv[i], "--check-near-half-pi")) {
      return check_near_half_pi_table();
    } else {
      std::fprintf(stderr,
                   "usage: %s [--count N] [--threads T] | --near-half-pi | --check-near-half-pi\n",
                   argv[0]);
      return 2;
    }
  }
  const auto results = measure_all(count, threads);
  std::vector<std::string> broken;

  std::printf(
      "Error in ulp against MPFR (%d bits), %ld random inputs per range, round to nearest; "
      "layers: own (the templates), glibc, %s.\n\n"
      "| function | range | layer | max ulp | mean ulp | worst input "
      "|\n|---|---|---|---|---|---|\n",
      static_cast<int>(kPrec), count, kLayers > 2 ? "SLEEF cinz u10" : "no SLEEF in this build");
  for (int fn = 0; fn < kFns; ++fn) {
    for (size_t r = 0; r < kRangeCount; ++r) {
      for (int f = 0; f < functions_of(kRanges[r]); ++f) {
        if (kRanges[r].fns[f] != fn) continue;
        for (int l = 0; l < kLayers; ++l) {
          const Stats& s = results[r].s[f][l][0];
          std::printf("| %s | %s | %s | %.4f | %.3f | `%a` |\n", kFnNames[fn], kRanges[r].name,
                      kLayerNames[l], s.max_ulp, s.mean(), s.worst);
          if (l == 0 && s.max_ulp > 1)
            broken.push_back(std::string(kFnNames[fn]) + " " + kRanges[r].name + ": " +
                             std::to_string(s.max_ulp) + " ulp at " + hex(s.worst));
        }
      }
    }
  }

  std::printf(
      "\nEach rounding mode, over all the function's ranges: the largest error in ulp against "
      "the exact value, the results not finite where the correctly rounded value is, and the "
      "flags raised that the value does not call for (invalid / overflow / divide-by-zero).\n\n"
      "| function | mode | layer | max ulp | worst input | non-finite | spurious flags |\n"
      "|---|---|---|---|---|---|---|\n");
  for (int fn = 0; fn < kFns; ++fn) {
    for (int m = 0; m < kModes; ++m) {
      for (int l = 0; l < kLayers; ++l) {
        Stats all;
        for (size_t r = 0; r < kRangeCount; ++r)
          for (int f = 0; f < functions_of(kRanges[r]); ++f)
            if (kRanges[r].fns[f] == fn) all.merge(results[r].s[f][l][m]);
        std::printf("| %s | %s | %s | %.4g | `%a` | %ld | %ld / %ld / %ld |\n", kFnNames[fn],
                    kModeNames[m], kLayerNames[l], all.max_ulp, all.worst, all.non_finite,
                    all.spurious[0], all.spurious[1], all.spurious[2]);
        if (l == 0 && m != 0 && all.max_ulp > bound_of_mode(m))
          broken.push_back(std::string(kFnNames[fn]) + " " + kModeNames[m] + ": " +
                           std::to_string(all.max_ulp) + " ulp at " + hex(all.worst));
        if (l == 0 && all.non_finite > 0)
          broken.push_back(std::string(kFnNames[fn]) + " " + kModeNames[m] + ": " +
                           std::to_string(all.non_finite) + " non-finite results");
        if (l == 0 && all.spurious[0] + all.spurious[1] + all.spurious[2] > 0)
          broken.push_back(std::string(kFnNames[fn]) + " " + kModeNames[m] + ": spurious flags");
      }
    }
  }

  long mismatches = 0;
  double first = NAN;
  std::printf(
      "\nThe own layer's sincos (templates and _sincos) against its sin and cos, bit for "
      "bit, over the sine's and cosine's inputs:\n\n| mode | inputs differing |\n|---|---|\n");
  for (int m = 0; m < kModes; ++m) {
    long n = 0;
    for (size_t r = 0; r < kRangeCount; ++r) {
      n += results[r].sincos_mismatch[m];
      if (std::isnan(first)) first = results[r].sincos_first;
    }
    mismatches += n;
    std::printf("| %s | %ld |\n", kModeNames[m], n);
  }
  if (mismatches > 0) broken.push_back("sincos bits differ from sin and cos at " + hex(first));

  if (print_hard_table() > 0) broken.push_back("sin or cos beyond its bound on the hard table");
  if (const int f = print_special_values(); f > 0)
    broken.push_back(std::to_string(f) + " special values wrong");

  std::printf("\nThe own layer's contract: ");
  if (broken.empty()) {
    std::printf("holds.\n");
  } else {
    std::printf("BROKEN\n\n");
    for (const std::string& b : broken) std::printf("- %s\n", b.c_str());
  }
  mpfr_free_cache();
  return broken.empty() ? 0 : 1;
}
