// SPDX-License-Identifier: MIT
// Report on the functions of one complex argument with a complex result,
// tavrin_csqrt and tavrin_clog (which promise 1 ulp), tavrin_catanh and
// tavrin_catan (2 ulp), on the CPU's best target: each against MPC
// (mpc_sqrt, mpc_log, mpc_atanh, mpc_atan) at 256 bits, beside the C
// library's function on the same points, over the sets of its table. (tools/complex_report.cpp
// measures the seven trigonometric and hyperbolic functions.)
//
//   unary_report [--function NAME] [--count N] [--threads T]
//
// For each function (all of them, or NAME alone) and each set, N random
// arguments (10^7 by default): per part, the largest error in ulp in round
// to nearest with its argument, and the share of results whose both parts
// are correctly rounded; for the library's function also the array form's
// bits against the scalar's, the scalar bits in the three directed rounding
// modes against those of round to nearest, conj symmetry bit for bit, and
// the flags raised that the value does not call for (invalid, overflow and
// divide-by-zero always, but divide-by-zero at a pole: clog(0), catanh(+-1),
// catan(+-i); underflow where neither part is below 2^-1022).
// The exit status is 1 where a function breaks its contract: an error above
// its bound in a part, or any of the mismatches or flags above.
//
// ulp: the spacing of doubles in the binade of the exact part (that of
// 2^-1022 below it).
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
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "libc_complex.h"
#include "report_support.h"
#include "support/rng.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;

constexpr mpfr_prec_t kPrec = 256;

using report_support::from_bits;
using report_support::same_bits;

// Through a volatile slot: no call folded across a change of rounding mode
// or a test of the flags.
complex call(complex (*volatile f)(complex), complex z) { return f(z); }

double ulp_error(double got, mpfr_t exact) { return report_support::ulp_error(got, exact, kPrec); }

// ---- the sets -----------------------------------------------------------

double any_finite(SplitMix64& r) {
  for (;;) {
    const double v = from_bits(r.next());
    if (std::isfinite(v)) return v;
  }
}
double sign(SplitMix64& r) { return (r.next() & 1) ? -1.0 : 1.0; }

struct Set {
  const char* name;
  std::uint64_t seed;
  complex (*draw)(SplitMix64&);
};

complex unit_square(SplitMix64& r) { return {r.uniform(-1, 1), r.uniform(-1, 1)}; }
// |z| within 2^-40 of 1.
complex near_unit_circle(SplitMix64& r) {
  const double angle = r.uniform(-3.14159, 3.14159);
  const double m = 1.0 + r.uniform(-0x1p-40, 0x1p-40);
  return {m * std::cos(angle), m * std::sin(angle)};
}
// Both sides of the negative real axis: Im = +-0, +-tiny or +-subnormal.
complex negative_axis(SplitMix64& r) {
  const double x = -std::fabs(r.log_uniform(-40, 40));
  const std::uint64_t kind = r.next() % 3;
  const double y = kind == 0   ? 0.0
                   : kind == 1 ? std::fabs(r.log_uniform(-60, -20))
                               : std::fabs(r.log_uniform(-1074, -1000));
  return {x, y * sign(r)};
}
complex huge_parts(SplitMix64& r) { return {r.log_uniform(900, 1024), r.log_uniform(900, 1024)}; }
complex tiny_parts(SplitMix64& r) {
  return {r.log_uniform(-1074, -900), r.log_uniform(-1074, -900)};
}
complex any_pair(SplitMix64& r) { return {any_finite(r), any_finite(r)}; }
// One part huge or tiny beside an ordinary other.
complex parts_apart(SplitMix64& r) {
  complex z{r.log_uniform(-20, 20), r.log_uniform(-1074, 1024)};
  if (r.next() & 1) z = {z.imag(), z.real()};
  return z;
}

const Set kSets[] = {
    {"unit square", 401, unit_square},
    {"\\|z\\| within 2^-40 of 1", 402, near_unit_circle},
    {"negative real axis, Im = +-0, +-tiny, +-subnormal", 403, negative_axis},
    {"huge parts (2^900 to 2^1024)", 404, huge_parts},
    {"tiny and subnormal parts (2^-1074 to 2^-900)", 405, tiny_parts},
    {"every finite double, each part", 406, any_pair},
    {"one part 2^-1074 to 2^1024 beside 2^-20 to 2^20", 407, parts_apart},
};

// catanh's: its cuts, the real axis beyond +-1, with Im = +-0, +-tiny or
// +-subnormal; within 2^-20 and 2^-40 of the branch points +-1; huge parts
// to 1e308 (2^1023).
complex real_axis_beyond_one(SplitMix64& r) {
  const double x = sign(r) * (1.0 + std::fabs(r.log_uniform(-50, 30)));
  const std::uint64_t kind = r.next() % 3;
  const double y = kind == 0   ? 0.0
                   : kind == 1 ? std::fabs(r.log_uniform(-60, -20))
                               : std::fabs(r.log_uniform(-1074, -1000));
  return {x, y * sign(r)};
}
complex near_branch_point(SplitMix64& r, double within) {
  return {sign(r) * (1.0 + r.uniform(-within, within)), r.uniform(-within, within)};
}
complex within_2_20_of_one(SplitMix64& r) { return near_branch_point(r, 0x1p-20); }
complex within_2_40_of_one(SplitMix64& r) { return near_branch_point(r, 0x1p-40); }
complex huge_to_1e308(SplitMix64& r) {
  return {sign(r) * r.log_uniform(27, 1023), sign(r) * r.log_uniform(-20, 1023)};
}

const Set kCatanhSets[] = {
    {"unit square", 401, unit_square},
    {"real axis beyond +-1, Im = +-0, +-tiny, +-subnormal", 411, real_axis_beyond_one},
    {"within 2^-20 of +-1", 412, within_2_20_of_one},
    {"within 2^-40 of +-1", 413, within_2_40_of_one},
    {"huge parts (2^27 to 2^1023)", 414, huge_to_1e308},
    {"tiny and subnormal parts (2^-1074 to 2^-900)", 405, tiny_parts},
    {"every finite double, each part", 406, any_pair},
    {"one part 2^-1074 to 2^1024 beside 2^-20 to 2^20", 407, parts_apart},
};

// catan's: catanh's sets turned by -i (catan z = -i catanh(iz)), so that
// its cuts on the imaginary axis beyond +-i and its branch points +-i take
// the places of catanh's.
template <complex (*kDraw)(SplitMix64&)>
complex turned(SplitMix64& r) {
  const complex z = kDraw(r);
  return {z.imag(), -z.real()};
}

const Set kCatanSets[] = {
    {"unit square", 401, unit_square},
    {"imaginary axis beyond +-i, Re = +-0, +-tiny, +-subnormal", 411, turned<real_axis_beyond_one>},
    {"within 2^-20 of +-i", 412, turned<within_2_20_of_one>},
    {"within 2^-40 of +-i", 413, turned<within_2_40_of_one>},
    {"huge parts (2^27 to 2^1023)", 414, turned<huge_to_1e308>},
    {"tiny and subnormal parts (2^-1074 to 2^-900)", 405, tiny_parts},
    {"every finite double, each part", 406, any_pair},
    {"one part 2^-1074 to 2^1024 beside 2^-20 to 2^20", 407, parts_apart},
};

// A function of the report: the library's, its array form, the C
// library's and MPC's; its sets, its bound in ulp per part, and where it
// has a pole (divide-by-zero is called for there).
struct Function {
  const char* name;
  complex (*own)(complex);
  void (*own_n)(size_t, const complex*, complex*);
  void (*libc)(double, double, double[2]);
  int (*exact)(mpc_ptr, mpc_srcptr, mpc_rnd_t);
  const Set* sets;
  size_t set_count;
  double bound;
  bool (*pole)(complex);
};

bool log_pole(complex z) { return z == complex(0.0, 0.0); }
bool atanh_pole(complex z) { return std::fabs(z.real()) == 1.0 && z.imag() == 0.0; }
bool atan_pole(complex z) { return z.real() == 0.0 && std::fabs(z.imag()) == 1.0; }

const Function kFunctions[] = {
    {"csqrt", tavrin_csqrt, tavrin_csqrt_n, libc_csqrt, mpc_sqrt, kSets, std::size(kSets), 1.0,
     log_pole},
    {"clog", tavrin_clog, tavrin_clog_n, libc_clog, mpc_log, kSets, std::size(kSets), 1.0,
     log_pole},
    {"catanh", tavrin_catanh, tavrin_catanh_n, libc_catanh, mpc_atanh, kCatanhSets,
     std::size(kCatanhSets), 2.0, atanh_pole},
    {"catan", tavrin_catan, tavrin_catan_n, libc_catan, mpc_atan, kCatanSets, std::size(kCatanSets),
     2.0, atan_pole},
};

complex libc(const Function& f, complex z) {
  double out[2];
  f.libc(z.real(), z.imag(), out);
  return {out[0], out[1]};
}

struct Stats {
  double max_re = 0, max_im = 0;
  complex worst_re, worst_im;
  long correct = 0;
  void add(complex z, double e_re, double e_im) {
    if (e_re > max_re) {
      max_re = e_re;
      worst_re = z;
    }
    if (e_im > max_im) {
      max_im = e_im;
      worst_im = z;
    }
    if (e_re <= 0.5 && e_im <= 0.5) ++correct;
  }
  void merge(const Stats& s) {
    if (s.max_re > max_re) {
      max_re = s.max_re;
      worst_re = s.worst_re;
    }
    if (s.max_im > max_im) {
      max_im = s.max_im;
      worst_im = s.worst_im;
    }
    correct += s.correct;
  }
};

struct Result {
  Stats own, libc;
  long vector_mismatches = 0, mode_mismatches = 0, conj_mismatches = 0, spurious_flags = 0;
  long count = 0;
  void merge(const Result& r) {
    own.merge(r.own);
    libc.merge(r.libc);
    vector_mismatches += r.vector_mismatches;
    mode_mismatches += r.mode_mismatches;
    conj_mismatches += r.conj_mismatches;
    spurious_flags += r.spurious_flags;
    count += r.count;
  }
};

constexpr int kDirected[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};

void measure(const Function& f, const Set& set, long begin, long end, Result& res) {
  SplitMix64 rng(set.seed * 0x100000001B3u + static_cast<std::uint64_t>(begin));
  mpc_t exact, arg;
  mpc_init2(exact, kPrec);
  mpc_init2(arg, 53);
  constexpr long kBlock = 1024;
  std::vector<complex> zs, scalar, vec;
  for (long start = begin; start < end; start += kBlock) {
    const long stop = std::min(end, start + kBlock);
    zs.clear();
    scalar.clear();
    for (long i = start; i < stop; ++i) {
      const complex z = set.draw(rng);
      zs.push_back(z);
      std::feclearexcept(FE_ALL_EXCEPT);
      const complex got = call(f.own, z);
      const int raised = std::fetestexcept(FE_ALL_EXCEPT);
      scalar.push_back(got);
      int spurious = raised & (FE_INVALID | FE_OVERFLOW);
      if ((raised & FE_DIVBYZERO) && !f.pole(z)) {
        spurious |= FE_DIVBYZERO;
      }
      if ((raised & FE_UNDERFLOW) &&
          !(std::fabs(got.real()) < DBL_MIN || std::fabs(got.imag()) < DBL_MIN)) {
        spurious |= FE_UNDERFLOW;
      }
      if (spurious) ++res.spurious_flags;
      for (const int mode : kDirected) {
        std::fesetround(mode);
        const complex in_mode = call(f.own, z);
        std::fesetround(FE_TONEAREST);
        if (!same_bits(in_mode, got)) ++res.mode_mismatches;
      }
      if (!same_bits(call(f.own, std::conj(z)), std::conj(got))) ++res.conj_mismatches;
      mpc_set_d_d(arg, z.real(), z.imag(), MPC_RNDNN);
      f.exact(exact, arg, MPC_RNDNN);
      res.own.add(z, ulp_error(got.real(), mpc_realref(exact)),
                  ulp_error(got.imag(), mpc_imagref(exact)));
      const complex g = libc(f, z);
      res.libc.add(z, ulp_error(g.real(), mpc_realref(exact)),
                   ulp_error(g.imag(), mpc_imagref(exact)));
      ++res.count;
    }
    vec.resize(zs.size());
    f.own_n(zs.size(), zs.data(), vec.data());
    for (size_t i = 0; i < vec.size(); ++i) {
      if (!same_bits(vec[i], scalar[i])) ++res.vector_mismatches;
    }
  }
  mpc_clear(exact);
  mpc_clear(arg);
  mpfr_free_cache();
}

std::string point(complex z) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%a + i %a", z.real(), z.imag());
  return buf;
}

// The table of one function over every set, then the worst points; false
// where it breaks its contract.
bool report(const Function& f, long count, unsigned threads) {
  std::printf("%s: %ld arguments per set, against MPC at %d bits\n\n", f.name, count,
              static_cast<int>(kPrec));
  std::printf(
      "| set | own max ulp re | own max ulp im | own correctly rounded | glibc max ulp re | "
      "glibc max ulp im | glibc correctly rounded |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  bool ok = true;
  std::vector<std::string> notes;
  for (const Set& set : std::vector<Set>(f.sets, f.sets + f.set_count)) {
    std::vector<Result> parts(threads);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      const long begin = count * t / threads, end = count * (t + 1) / threads;
      pool.emplace_back(
          [&f, &set, &parts, t, begin, end] { measure(f, set, begin, end, parts[t]); });
    }
    for (auto& th : pool) th.join();
    Result res;
    for (const Result& p : parts) res.merge(p);
    const double n = static_cast<double>(std::max(1L, res.count));
    std::printf("| %s | %.4f | %.4f | %.4f%% | %.4f | %.4f | %.4f%% |\n", set.name, res.own.max_re,
                res.own.max_im, 100.0 * static_cast<double>(res.own.correct) / n, res.libc.max_re,
                res.libc.max_im, 100.0 * static_cast<double>(res.libc.correct) / n);
    notes.push_back(std::string(set.name) + ": own worst at " + point(res.own.worst_re) +
                    " (re), " + point(res.own.worst_im) + " (im); glibc worst at " +
                    point(res.libc.worst_re) + " (re), " + point(res.libc.worst_im) + " (im)");
    if (res.vector_mismatches || res.mode_mismatches || res.conj_mismatches || res.spurious_flags) {
      notes.push_back("  FAIL: " + std::to_string(res.vector_mismatches) +
                      " array-form mismatches, " + std::to_string(res.mode_mismatches) +
                      " rounding-mode mismatches, " + std::to_string(res.conj_mismatches) +
                      " conj mismatches, " + std::to_string(res.spurious_flags) +
                      " spurious flags");
      ok = false;
    }
    if (!(res.own.max_re <= f.bound && res.own.max_im <= f.bound)) ok = false;
    std::fflush(stdout);
  }
  std::printf("\n");
  for (const std::string& s : notes) std::printf("%s\n", s.c_str());
  std::printf("\n%s: %s\n\n", f.name, ok ? "contract held" : "CONTRACT BROKEN");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 10000000;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  const char* only = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
      count = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (std::strcmp(argv[i], "--function") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--function NAME] [--count N] [--threads T]\n", argv[0]);
      return 2;
    }
  }
  bool ok = true;
  bool found = false;
  for (const Function& f : kFunctions) {
    if (only != nullptr && std::strcmp(only, f.name) != 0) continue;
    found = true;
    if (!report(f, count, threads)) ok = false;
  }
  if (!found) {
    std::fprintf(stderr, "%s: no function %s\n", argv[0], only);
    return 2;
  }
  std::printf("%s\n", ok ? "contract held" : "CONTRACT BROKEN");
  return ok ? 0 : 1;
}
