// SPDX-License-Identifier: MIT
// Log report: the own layer's _log and _log1p (layer_log.h) beside the C
// library's log and log1p, against MPFR at 256 bits, on random arguments of
// each range; and tavrin_layer_log_n and tavrin_layer_log1p_n (the vector
// forms of the CPU's best target) against the scalar functions bit for bit
// on the same arguments.
//
//   log_report [--count N] [--threads T]
//
// Per range and per layer: the largest error in ulp (of the exact value's
// binade) with its argument, and the share of results correctly rounded.
// The exit status is 1 where the own layer breaks its contract: an error
// above 0.6 ulp, fewer than 99.9% of the results correctly rounded in a
// range, or array bits that differ from the scalar function's.
#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mathlib.h"
#include "own_arrays.h"
#include "support/rng.h"

namespace {

constexpr mpfr_prec_t kPrec = 256;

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

// A random sign on v.
double signed_by(SplitMix64& r, double v) { return (r.next() & 1u) != 0 ? -v : v; }

// 2^e times a significand in [1, 2) with 52 random bits, for integer e of
// [lo, hi] (the subnormals where e < -1022, rounded there).
double log_uniform(SplitMix64& r, int lo, int hi) {
  const int e = lo + static_cast<int>(r.next() % static_cast<std::uint64_t>(hi - lo + 1));
  const double m = 1.0 + r.unit();
  return std::ldexp(m, e);
}

// ---- the sets ---------------------------------------------------------------

using Draw = double (*)(SplitMix64&);

// Uniform in [lo, hi) on a uniform exponent: 2^e times a random
// significand, e drawn over the binades of the range.
double between(SplitMix64& r, int lo, int hi) { return log_uniform(r, lo, hi - 1); }

double log_subnormal(SplitMix64& r) { return from_bits(1u + r.next() % 0x000FFFFFFFFFFFFFu); }
double log_below_one(SplitMix64& r) { return between(r, -1022, 0); }
double log_one_two(SplitMix64& r) { return 1.0 + r.unit(); }
double log_near_one(SplitMix64& r) { return 1.0 + (2.0 * r.unit() - 1.0) * 0x1p-20; }
double log_above_two(SplitMix64& r) { return between(r, 1, 1024); }
double log1p_near_minus_one(SplitMix64& r) { return -1.0 + 0.5 * (1.0 - r.unit()); }
double log1p_small(SplitMix64& r) { return signed_by(r, log_uniform(r, -1074, -11)); }
double log1p_middle(SplitMix64& r) { return -0.5 + 1.5 * r.unit(); }
double log1p_large(SplitMix64& r) { return between(r, 0, 1024); }

struct Set {
  const char* name;
  Draw draw;
};

// A function of the layer: its scalar and array forms, the C library's, and
// MPFR's.
struct Function {
  const char* name;
  double (*own)(double);
  void (*array)(size_t, const double*, double*);
  double (*libc)(double);
  int (*exact)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
  Set sets[5];
  int set_count;
};

double libc_log(double x) { return std::log(x); }
double libc_log1p(double x) { return std::log1p(x); }

const Function kFunctions[] = {
    {"log",
     _log,
     tavrin_layer_log_n,
     libc_log,
     mpfr_log,
     {{"(0, 2^-1022) subnormals", log_subnormal},
      {"[2^-1022, 1)", log_below_one},
      {"[1, 2)", log_one_two},
      {"1 +- 2^-20", log_near_one},
      {"[2, 2^1024)", log_above_two}},
     5},
    {"log1p",
     _log1p,
     tavrin_layer_log1p_n,
     libc_log1p,
     mpfr_log1p,
     {{"(-1, -0.5]", log1p_near_minus_one},
      {"[-2^-10, 2^-10], uniform exponent", log1p_small},
      {"[-0.5, 1]", log1p_middle},
      {"[1, 2^1024)", log1p_large}},
     4},
};

// ---- the measure ------------------------------------------------------------

struct Big {
  mpfr_t v;
  Big() { mpfr_init2(v, kPrec); }
  ~Big() { mpfr_clear(v); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
};

// The error of got in ulp of the exact value's binade (the subnormals' ulp
// below the normals); beyond the largest double, 0 for +inf.
double ulp_error(double got, const Big& exact) {
  if (mpfr_cmp_d(exact.v, DBL_MAX) > 0) return got == HUGE_VAL ? 0.0 : INFINITY;
  if (!std::isfinite(got)) return INFINITY;
  if (mpfr_zero_p(exact.v)) return got == 0.0 ? 0.0 : INFINITY;
  Big diff;
  mpfr_sub_d(diff.v, exact.v, got, MPFR_RNDN);
  mpfr_abs(diff.v, diff.v, MPFR_RNDN);
  const long e = std::max<long>(mpfr_get_exp(exact.v), -1021);
  mpfr_mul_2si(diff.v, diff.v, -(e - 53), MPFR_RNDN);
  return mpfr_get_d(diff.v, MPFR_RNDN);
}

struct Stats {
  double max_ulp = 0;
  double worst = 0;
  long correct = 0;
};

struct SetResult {
  Stats own, libc;
  long count = 0;
  long array_mismatches = 0;
  double first_mismatch = 0;
};

void record(Stats& s, double got, const Big& exact, double rounded, double p) {
  const double e = ulp_error(got, exact);
  if (e > s.max_ulp) {
    s.max_ulp = e;
    s.worst = p;
  }
  if (same_bits(got, rounded)) ++s.correct;
}

constexpr long kChunk = 16384;

// The chunk's points from its own seed, so the figures depend on the count
// only, not on the threads.
void measure_chunk(const Function& f, int set, long chunk, long n, SetResult& out) {
  SplitMix64 r(0x4C6F67ull * 1000003u + static_cast<std::uint64_t>(set) * 7919u +
               static_cast<std::uint64_t>(chunk) + (f.own == _log ? 0u : 0x9E3779B9u));
  std::vector<double> xs(static_cast<size_t>(n)), rs(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) xs[static_cast<size_t>(i)] = f.sets[set].draw(r);
  f.array(static_cast<size_t>(n), xs.data(), rs.data());
  Big bx, exact;
  for (long i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const double x = xs[k];
    mpfr_set_d(bx.v, x, MPFR_RNDN);
    f.exact(exact.v, bx.v, MPFR_RNDN);
    const double rounded = mpfr_get_d(exact.v, MPFR_RNDN);
    const double own = f.own(x);
    record(out.own, own, exact, rounded, x);
    record(out.libc, f.libc(x), exact, rounded, x);
    if (!same_bits(own, rs[k])) {
      if (out.array_mismatches == 0) out.first_mismatch = x;
      ++out.array_mismatches;
    }
    ++out.count;
  }
}

void merge(Stats& into, const Stats& s) {
  if (s.max_ulp > into.max_ulp) {
    into.max_ulp = s.max_ulp;
    into.worst = s.worst;
  }
  into.correct += s.correct;
}

SetResult measure_set(const Function& f, int set, long count, unsigned threads) {
  const long chunks = (count + kChunk - 1) / kChunk;
  std::vector<SetResult> parts(threads);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (long c = t; c < chunks; c += threads) {
        measure_chunk(f, set, c, std::min(kChunk, count - c * kChunk), parts[t]);
      }
    });
  }
  for (auto& th : pool) th.join();
  SetResult all;
  for (const auto& p : parts) {
    merge(all.own, p.own);
    merge(all.libc, p.libc);
    all.count += p.count;
    if (all.array_mismatches == 0 && p.array_mismatches != 0) all.first_mismatch = p.first_mismatch;
    all.array_mismatches += p.array_mismatches;
  }
  return all;
}

std::string cell(const Stats& s, long count) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.4f at %a; %ld not correctly rounded (%.4f%%)", s.max_ulp,
                s.worst, count - s.correct, 100.0 * static_cast<double>(count - s.correct) / count);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 1000000;
  unsigned threads = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
      count = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads = static_cast<unsigned>(std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: log_report [--count N] [--threads T]\n");
      return 2;
    }
  }
  if (count < 1 || threads < 1) return 2;
  std::printf("log and log1p against MPFR (%d bits), %ld points per range\n",
              static_cast<int>(kPrec), count);
  bool broken = false;
  for (const Function& f : kFunctions) {
    std::printf(
        "\n| %s: range | own _%s | C library %s | array bits differing |\n"
        "|---|---|---|---|\n",
        f.name, f.name, f.name);
    for (int s = 0; s < f.set_count; ++s) {
      const SetResult r = measure_set(f, s, count, threads);
      std::printf("| %s | %s | %s | %ld |\n", f.sets[s].name, cell(r.own, r.count).c_str(),
                  cell(r.libc, r.count).c_str(), r.array_mismatches);
      std::fflush(stdout);
      if (r.own.max_ulp > 0.6 || static_cast<double>(r.own.correct) < 0.999 * r.count)
        broken = true;
      if (r.array_mismatches != 0) {
        std::printf("  first differing argument: %a\n", r.first_mismatch);
        broken = true;
      }
    }
  }
  return broken ? 1 : 0;
}
