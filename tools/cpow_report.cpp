// SPDX-License-Identifier: MIT
// Complex power report: tavrin_cpow (the CPU's best target) against MPC's
// mpc_pow at 256 bits, beside the C library's cpow on the same points.
//
//   cpow_report [--count N] [--threads T]
//   cpow_report --table
//
// For each set, N random pairs (10^6 by default): per part, the largest
// error in ulp in round to nearest with its arguments, over the points
// whose exact parts are normal doubles (the others counted apart); for
// tavrin_cpow also the array form's bits against the scalar's and the
// scalar bits in the three directed rounding modes against those of round
// to nearest. The exit status is 1 where those differ.
// --table prints the tests' reference rows (tests/support/cpow_mpc_table.inc):
// MPC's values, rounded to nearest, at fixed points with large |w log z|.
//
// ulp: the spacing of doubles in the binade of the exact part.
#include <fenv.h>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "libc_complex.h"
#include "report_support.h"
#include "support/rng.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;
using report_support::from_bits;
using report_support::same_bits;

constexpr mpfr_prec_t kPrec = 256;

// Through a volatile slot: no call folded across a change of rounding mode.
complex (*volatile own_cpow)(complex, complex) = tavrin_cpow;

complex libc(complex z, complex w) {
  double out[2];
  libc_cpow(z.real(), z.imag(), w.real(), w.imag(), out);
  return {out[0], out[1]};
}

// MPC's z^w at kPrec bits into exact.
void mpc_power(mpc_t exact, complex z, complex w) {
  mpc_t a, b;
  mpc_init2(a, 53);
  mpc_init2(b, 53);
  mpc_set_d_d(a, z.real(), z.imag(), MPC_RNDNN);
  mpc_set_d_d(b, w.real(), w.imag(), MPC_RNDNN);
  mpc_pow(exact, a, b, MPC_RNDNN);
  mpc_clear(a);
  mpc_clear(b);
}

// Whether an exact part is 0 or a normal double's magnitude.
bool normal_part(mpfr_t v) {
  if (mpfr_zero_p(v)) return true;
  if (!mpfr_number_p(v)) return false;
  const long e = mpfr_get_exp(v);  // v = m 2^e, m in [1/2, 1)
  return e >= -1021 && e <= 1024 && mpfr_cmp_d(v, DBL_MAX) <= 0 && mpfr_cmp_d(v, -DBL_MAX) >= 0;
}

// ---- the sets -----------------------------------------------------------

struct Pair {
  complex z, w;
};
struct Set {
  const char* name;
  std::uint64_t seed;
  Pair (*draw)(SplitMix64&);
};

double sign(SplitMix64& r) { return (r.next() & 1) ? -1.0 : 1.0; }

Pair unit_square(SplitMix64& r) {
  const double m = r.uniform(0.0, 4.0), a = r.uniform(-3.14159, 3.14159);
  return {{r.uniform(-1, 1), r.uniform(-1, 1)}, {m * std::cos(a), m * std::sin(a)}};
}
// z within 2^-20 of 1, |w| up to 2^30 (|w log z| up to about 2^10).
Pair near_one(SplitMix64& r) {
  const complex z(1.0 + r.uniform(-0x1p-20, 0x1p-20), r.uniform(-0x1p-20, 0x1p-20));
  const double m = std::fabs(r.log_uniform(0, 30)), a = r.uniform(-3.14159, 3.14159);
  return {z, {m * std::cos(a), m * std::sin(a)}};
}
// t = w log z with |Re t| up to 700 and |Im t| up to 2^20: z in [1/4, 4]
// times a random angle, w = t / log z rounded.
Pair large_exponent(SplitMix64& r) {
  const double m = std::exp(r.uniform(-1.386, 1.386)), a = r.uniform(-3.14159, 3.14159);
  const complex z(m * std::cos(a), m * std::sin(a));
  const complex t(r.uniform(-700.0, 700.0), sign(r) * std::fabs(r.log_uniform(-4, 20)));
  return {z, t / std::log(z)};
}
// Integer exponents from -64 to 64 on z in [-2, 2]^2.
Pair integer_exponents(SplitMix64& r) {
  return {{r.uniform(-2, 2), r.uniform(-2, 2)}, {std::round(r.uniform(-64.5, 64.5)), 0.0}};
}
double any_finite(SplitMix64& r) {
  for (;;) {
    const double v = from_bits(r.next());
    if (std::isfinite(v)) return v;
  }
}
Pair random_doubles(SplitMix64& r) {
  return {{any_finite(r), any_finite(r)}, {any_finite(r), any_finite(r)}};
}

const Set kSets[] = {
    {"z in the unit square, \\|w\\| <= 4", 501, unit_square},
    {"z within 2^-20 of 1, \\|w\\| up to 2^30", 502, near_one},
    {"\\|Re t\\| <= 700, \\|Im t\\| <= 2^20 (t = w log z)", 503, large_exponent},
    {"integer exponents -64..64, z in [-2, 2]^2", 504, integer_exponents},
    {"random doubles, every part", 505, random_doubles},
};

struct Stats {
  double max_re = 0, max_im = 0;
  Pair worst_re{}, worst_im{};
  void add(const Pair& p, double e_re, double e_im) {
    if (e_re > max_re) {
      max_re = e_re;
      worst_re = p;
    }
    if (e_im > max_im) {
      max_im = e_im;
      worst_im = p;
    }
  }
  void merge(const Stats& s) {
    add(s.worst_re, s.max_re, 0.0);
    add(s.worst_im, 0.0, s.max_im);
  }
};

struct Result {
  Stats own, libc;
  long vector_mismatches = 0, mode_mismatches = 0, outside = 0, count = 0;
  void merge(const Result& r) {
    own.merge(r.own);
    libc.merge(r.libc);
    vector_mismatches += r.vector_mismatches;
    mode_mismatches += r.mode_mismatches;
    outside += r.outside;
    count += r.count;
  }
};

constexpr int kDirected[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};

void measure(const Set& set, long begin, long end, Result& res) {
  SplitMix64 rng(set.seed * 0x100000001B3u + static_cast<std::uint64_t>(begin));
  mpc_t exact;
  mpc_init2(exact, kPrec);
  constexpr long kBlock = 1024;
  std::vector<complex> zs, ws, scalar, vec;
  for (long start = begin; start < end; start += kBlock) {
    const long stop = std::min(end, start + kBlock);
    zs.clear();
    ws.clear();
    scalar.clear();
    for (long i = start; i < stop; ++i) {
      const Pair p = set.draw(rng);
      zs.push_back(p.z);
      ws.push_back(p.w);
      const complex got = own_cpow(p.z, p.w);
      scalar.push_back(got);
      for (const int mode : kDirected) {
        std::fesetround(mode);
        const complex in_mode = own_cpow(p.z, p.w);
        std::fesetround(FE_TONEAREST);
        if (!same_bits(in_mode, got)) ++res.mode_mismatches;
      }
      ++res.count;
      mpc_power(exact, p.z, p.w);
      if (!normal_part(mpc_realref(exact)) || !normal_part(mpc_imagref(exact))) {
        ++res.outside;
        continue;
      }
      res.own.add(p, report_support::ulp_error(got.real(), mpc_realref(exact), kPrec),
                  report_support::ulp_error(got.imag(), mpc_imagref(exact), kPrec));
      const complex g = libc(p.z, p.w);
      res.libc.add(p, report_support::ulp_error(g.real(), mpc_realref(exact), kPrec),
                   report_support::ulp_error(g.imag(), mpc_imagref(exact), kPrec));
    }
    vec.resize(zs.size());
    tavrin_cpow_n(zs.size(), zs.data(), ws.data(), vec.data());
    for (size_t i = 0; i < vec.size(); ++i) {
      if (!same_bits(vec[i], scalar[i])) ++res.vector_mismatches;
    }
  }
  mpc_clear(exact);
  mpfr_free_cache();
}

std::string point(const Pair& p) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "(%a + i %a)^(%a + i %a)", p.z.real(), p.z.imag(), p.w.real(),
                p.w.imag());
  return buf;
}

// The tests' reference rows: a few points of the near-one and large-exponent
// sets, |Im t| kept to 2^12, where both parts are normal.
int print_table() {
  SplitMix64 rng(506);
  mpc_t exact;
  mpc_init2(exact, kPrec);
  int rows = 0;
  while (rows < 16) {
    Pair p = (rows % 2) ? near_one(rng) : large_exponent(rng);
    if (std::fabs(std::log(p.z).imag() * p.w.real() + std::log(std::abs(p.z)) * p.w.imag()) >
        0x1p12) {
      continue;
    }
    mpc_power(exact, p.z, p.w);
    if (!normal_part(mpc_realref(exact)) || !normal_part(mpc_imagref(exact))) continue;
    std::printf("    {{%a, %a}, {%a, %a}, %a, %a},\n", p.z.real(), p.z.imag(), p.w.real(),
                p.w.imag(), mpfr_get_d(mpc_realref(exact), MPFR_RNDN),
                mpfr_get_d(mpc_imagref(exact), MPFR_RNDN));
    ++rows;
  }
  mpc_clear(exact);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 1000000;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--table") == 0) return print_table();
    if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
      count = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else {
      std::fprintf(stderr, "usage: %s [--count N] [--threads T] | --table\n", argv[0]);
      return 2;
    }
  }
  std::printf("%ld pairs per set, against MPC at %d bits\n\n", count, static_cast<int>(kPrec));
  std::printf("| set | own max ulp re | own max ulp im | glibc max ulp re | glibc max ulp im |\n");
  std::printf("|---|---|---|---|---|\n");
  bool ok = true;
  std::vector<std::string> notes;
  for (const Set& set : kSets) {
    std::vector<Result> parts(threads);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      const long begin = count * t / threads, end = count * (t + 1) / threads;
      pool.emplace_back([&set, &parts, t, begin, end] { measure(set, begin, end, parts[t]); });
    }
    for (auto& th : pool) th.join();
    Result res;
    for (const Result& p : parts) res.merge(p);
    std::printf("| %s | %.4g | %.4g | %.4g | %.4g |\n", set.name, res.own.max_re, res.own.max_im,
                res.libc.max_re, res.libc.max_im);
    notes.push_back(std::string(set.name) + ": own worst at " + point(res.own.worst_re) +
                    " (re), " + point(res.own.worst_im) + " (im); glibc worst at " +
                    point(res.libc.worst_re) + " (re), " + point(res.libc.worst_im) + " (im); " +
                    std::to_string(res.outside) + " of " + std::to_string(res.count) +
                    " with a part beyond the normal doubles");
    if (res.vector_mismatches || res.mode_mismatches) {
      notes.push_back("  FAIL: " + std::to_string(res.vector_mismatches) +
                      " array-form mismatches, " + std::to_string(res.mode_mismatches) +
                      " rounding-mode mismatches");
      ok = false;
    }
    std::fflush(stdout);
  }
  std::printf("\n");
  for (const std::string& s : notes) std::printf("%s\n", s.c_str());
  std::printf("\n%s\n", ok ? "contract held" : "CONTRACT BROKEN");
  return ok ? 0 : 1;
}
