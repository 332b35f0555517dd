// SPDX-License-Identifier: MIT
// Hypot report: the own layer's _hypot (layer_hypot.h) beside the C
// library's hypot, against MPFR's hypot at 256 bits, on random points of
// nine sets; and tavrin_layer_hypot_n (the vector form of the CPU's best
// target) against _hypot bit for bit on the same points.
//
//   hypot_report [--count N] [--threads T]
//
// Per set and per layer: the largest error in ulp (of the exact value's
// binade; beyond the largest double only +inf counts) with its point, and
// the share of results correctly rounded. The exit status is 1 where the own
// layer breaks its contract: an error above 0.6 ulp, fewer than 99.9% of the
// results correctly rounded in a set, or array bits that differ from the
// scalar function's.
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

struct Point {
  double x, y;
};

using Draw = Point (*)(SplitMix64&);

Point unit_square(SplitMix64& r) { return {signed_by(r, r.unit()), signed_by(r, r.unit())}; }

// |z| within 2^-20 of 1: the sum of squares near 1, the root near 1.
Point near_one(SplitMix64& r) {
  const double t = r.unit() * 1.5707963267948966;
  const double rho = 1.0 + (2.0 * r.unit() - 1.0) * 0x1p-20;
  return {signed_by(r, rho * std::cos(t)), signed_by(r, rho * std::sin(t))};
}

// Both parts in [1e290, 1e308]: the squares overflow, the modulus does not.
Point huge_parts(SplitMix64& r) {
  const auto part = [&r] { return std::pow(10.0, 290.0 + 18.0 * r.unit()); };
  return {signed_by(r, part()), signed_by(r, part())};
}

// Both parts below 2^-960, down to the smallest subnormal.
Point tiny_parts(SplitMix64& r) {
  return {signed_by(r, log_uniform(r, -1074, -960)), signed_by(r, log_uniform(r, -1074, -960))};
}

// Both parts subnormal: the result subnormal or just above.
Point subnormal_parts(SplitMix64& r) {
  const auto part = [&r] {
    return from_bits(r.next() & 0x000FFFFFFFFFFFFFu) * (r.unit() < 0.5 ? 1.0 : 0x1p-20);
  };
  return {signed_by(r, part()), signed_by(r, part())};
}

// Random finite doubles with a uniform exponent over the whole range.
Point any_doubles(SplitMix64& r) {
  return {signed_by(r, log_uniform(r, -1074, 1023)), signed_by(r, log_uniform(r, -1074, 1023))};
}

// y = x 2^-k with a random significand, k from 0 to 80: the small part's
// contribution from half the result to far below its last bit.
Point far_apart(SplitMix64& r) {
  const double x = log_uniform(r, -1000, 1000);
  const int k = static_cast<int>(r.next() % 81u);
  return {signed_by(r, x), signed_by(r, std::ldexp(1.0 + r.unit(), std::ilogb(x) - k))};
}

// |x| = |y|: the result x sqrt 2.
Point equal_parts(SplitMix64& r) {
  const double x = log_uniform(r, -1074, 1023);
  return {signed_by(r, x), signed_by(r, x)};
}

// One part +-0: the result |x|, exactly.
Point one_zero(SplitMix64& r) {
  const double x = log_uniform(r, -1074, 1023);
  return (r.next() & 1u) != 0 ? Point{signed_by(r, x), signed_by(r, 0.0)}
                              : Point{signed_by(r, 0.0), signed_by(r, x)};
}

struct Set {
  const char* name;
  Draw draw;
};

const Set kSets[] = {
    {"unit square", unit_square},
    {"modulus within 2^-20 of 1", near_one},
    {"huge parts, 1e290 to 1e308", huge_parts},
    {"tiny parts, 2^-1074 to 2^-960", tiny_parts},
    {"subnormal parts", subnormal_parts},
    {"random doubles, uniform exponent", any_doubles},
    {"far apart, y = x 2^-k, k <= 80", far_apart},
    {"equal parts", equal_parts},
    {"one part zero", one_zero},
};
constexpr int kSetCount = sizeof kSets / sizeof kSets[0];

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
  Point worst{0, 0};
  long correct = 0;
};

struct SetResult {
  Stats own, libc;
  long count = 0;
  long array_mismatches = 0;
  Point first_mismatch{0, 0};
};

void record(Stats& s, double got, const Big& exact, double rounded, Point p) {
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
void measure_chunk(int set, long chunk, long n, SetResult& out) {
  SplitMix64 r(0x4879706F74ull * 1000003u + static_cast<std::uint64_t>(set) * 7919u +
               static_cast<std::uint64_t>(chunk));
  std::vector<double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n)),
      rs(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    const Point p = kSets[set].draw(r);
    xs[static_cast<size_t>(i)] = p.x;
    ys[static_cast<size_t>(i)] = p.y;
  }
  tavrin_layer_hypot_n(static_cast<size_t>(n), xs.data(), ys.data(), rs.data());
  Big bx, by, exact;
  for (long i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const Point p{xs[k], ys[k]};
    mpfr_set_d(bx.v, p.x, MPFR_RNDN);
    mpfr_set_d(by.v, p.y, MPFR_RNDN);
    mpfr_hypot(exact.v, bx.v, by.v, MPFR_RNDN);
    const double rounded = mpfr_get_d(exact.v, MPFR_RNDN);
    const double own = _hypot(p.x, p.y);
    record(out.own, own, exact, rounded, p);
    record(out.libc, std::hypot(p.x, p.y), exact, rounded, p);
    if (!same_bits(own, rs[k])) {
      if (out.array_mismatches == 0) out.first_mismatch = p;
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

SetResult measure_set(int set, long count, unsigned threads) {
  const long chunks = (count + kChunk - 1) / kChunk;
  std::vector<SetResult> parts(threads);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (long c = t; c < chunks; c += threads) {
        measure_chunk(set, c, std::min(kChunk, count - c * kChunk), parts[t]);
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
  std::snprintf(buf, sizeof buf, "%.4f at (%a, %a); %ld not correctly rounded (%.4f%%)", s.max_ulp,
                s.worst.x, s.worst.y, count - s.correct,
                100.0 * static_cast<double>(count - s.correct) / count);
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
      std::fprintf(stderr, "usage: hypot_report [--count N] [--threads T]\n");
      return 2;
    }
  }
  if (count < 1 || threads < 1) return 2;
  std::printf("hypot against MPFR (%d bits), %ld points per set\n\n", static_cast<int>(kPrec),
              count);
  std::printf("| set | own _hypot | C library hypot | array bits differing |\n|---|---|---|---|\n");
  bool broken = false;
  for (int s = 0; s < kSetCount; ++s) {
    const SetResult r = measure_set(s, count, threads);
    std::printf("| %s | %s | %s | %ld |\n", kSets[s].name, cell(r.own, r.count).c_str(),
                cell(r.libc, r.count).c_str(), r.array_mismatches);
    std::fflush(stdout);
    if (r.own.max_ulp > 0.6 || static_cast<double>(r.own.correct) < 0.999 * r.count) broken = true;
    if (r.array_mismatches != 0) {
      std::printf("  first differing point: (%a, %a)\n", r.first_mismatch.x, r.first_mismatch.y);
      broken = true;
    }
  }
  return broken ? 1 : 0;
}
