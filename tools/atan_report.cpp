// SPDX-License-Identifier: MIT
// Arctangent report: the own layer's _atan and _atan2 (own.cpp's symbols,
// the CPU's best target) and tavrin_carg against MPFR at 256 bits (MPC's
// mpc_arg for carg), beside the C library's atan, atan2 and carg on the same
// points.
//
//   atan_report [--count N] [--threads T]
//
// For each range, N random arguments (10^7 by default): the largest error
// in ulp in round to nearest with its argument, the mean; for the own
// functions also the vector array forms (tavrin_layer_atan_n,
// tavrin_layer_atan2_n, tavrin_carg_n) against the scalar bits, the scalar
// bits in the three directed rounding modes against those of round to
// nearest, and the flags raised that the value does not call for (invalid,
// overflow, divide-by-zero always; underflow where the result is not below
// 2^-1022).
// The exit status is 1 where the own functions break their contract: an
// error above 0.6 ulp, bits that differ between the scalar and the array
// form or between rounding modes, or a spurious flag.
//
// ulp: the spacing of doubles in the binade of the exact value (that of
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
#include <string>
#include <thread>
#include <vector>

#include "libc_complex.h"
#include "mathlib.h"
#include "own_arrays.h"
#include "support/rng.h"
#include "tavrin_complex.h"

namespace {

// Each table row comes from one entry of kRanges, whose draw function makes arguments from a
// seeded generator. For every point, measure calls the own function in round to nearest with the
// flags watched, again in the directed modes, then compares it and the C library's value with a
// 256-bit reference; each finished block goes through the array form and is matched against the
// saved scalar results. Worker threads fill separate Result records, which main merges after
// joining them. The rounding mode has to be back at nearest before errors are measured, and the
// flags must be read straight after the call they belong to.
constexpr mpfr_prec_t kPrec = 256;
// In ulp. Correct rounding gives at most 0.5, so this leaves a tenth of an ulp for the function's
// own error.
constexpr double kBound = 0.6;

enum Fn { kAtan, kAtan2, kCarg };
// Indexed by Fn, so the order must follow the enum.
const char* const kFnNames[] = {"atan", "atan2", "carg"};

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
// Stricter than ==: +0 and -0 differ, which matters for an angle's sign. Two NaNs match whatever
// their payloads.
bool same_bits(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || bits_of(a) == bits_of(b);
}

// Through volatile slots: no call folded across a change of rounding mode or
// a test of the flags.
double (*volatile own_atan)(double) = _atan;
double (*volatile own_atan2)(double, double) = _atan2;
double (*volatile libc_atan)(double) = std::atan;
double (*volatile libc_atan2)(double, double) = std::atan2;

// Arguments come in atan2's order, y first; atan ignores x, and carg takes x as the real part and
// y as the imaginary part.
double own(Fn fn, double y, double x) {
  switch (fn) {
    case kAtan:
      return own_atan(y);
    case kAtan2:
      return own_atan2(y, x);
    default:
      return tavrin_carg(std::complex<double>(x, y));
  }
}
double libc(Fn fn, double y, double x) {
  switch (fn) {
    case kAtan:
      return libc_atan(y);
    case kAtan2:
      return libc_atan2(y, x);
    default:
      return libc_carg(x, y);
  }
}

// The exact value (y alone for atan), rounded to 256 bits.
void exact_value(Fn fn, double y, double x, mpfr_t out) {
  if (fn == kAtan) {
    mpfr_t a;
    mpfr_init2(a, 53);
    mpfr_set_d(a, y, MPFR_RNDN);
    mpfr_atan(out, a, MPFR_RNDN);
    mpfr_clear(a);
  } else if (fn == kAtan2) {
    mpfr_t a, b;
    mpfr_init2(a, 53);
    mpfr_init2(b, 53);
    mpfr_set_d(a, y, MPFR_RNDN);
    mpfr_set_d(b, x, MPFR_RNDN);
    mpfr_atan2(out, a, b, MPFR_RNDN);
    mpfr_clear(a);
    mpfr_clear(b);
  } else {
    mpc_t z;
    mpc_init2(z, 53);
    mpc_set_d_d(z, x, y, MPC_RNDNN);
    mpc_arg(out, z, MPFR_RNDN);
    mpc_clear(z);
  }
}

// Returns the distance from the exact value in ulp. A result of the wrong kind, such as a NaN or
// an infinity against a finite value, yields INFINITY, which survives every later maximum and
// fails the bound in main.
double ulp_error(double got, mpfr_t exact) {
  if (mpfr_nan_p(exact)) return std::isnan(got) ? 0.0 : INFINITY;
  if (!std::isfinite(got)) return INFINITY;
  if (mpfr_zero_p(exact)) return got == 0.0 ? 0.0 : INFINITY;
  mpfr_t diff;
  mpfr_init2(diff, kPrec);
  mpfr_sub_d(diff, exact, got, MPFR_RNDN);
  mpfr_abs(diff, diff, MPFR_RNDN);
  // MPFR's exponent puts the mantissa in [1/2, 1), so the ulp is 2^(e - 53): pi/4 has e = 0 and an
  // ulp of 2^-53, and a difference of 2^-54 scales to 0.5. The floor of -1021 is the exponent of
  // 2^-1022 and holds the ulp at 2^-1074 for subnormal results.
  const long e = std::max<long>(mpfr_get_exp(exact), -1021);
  mpfr_mul_2si(diff, diff, -(e - 53), MPFR_RNDN);
  const double u = mpfr_get_d(diff, MPFR_RNDN);
  mpfr_clear(diff);
  return u;
}

// ---- the ranges ---------------------------------------------------------

double any_finite(SplitMix64& r) {
  for (;;) {
    const double v = from_bits(r.next());
    if (std::isfinite(v)) return v;
  }
}
double sign(SplitMix64& r) { return (r.next() & 1) ? -1.0 : 1.0; }

// A draw function must set both y and x, even for atan, because measure passes in uninitialised
// variables and stores both. Distinct seeds give the ranges distinct points.
struct Range {
  const char* name;
  Fn fn;
  std::uint64_t seed;
  void (*draw)(SplitMix64&, double& y, double& x);
};

// The two-argument sets, each for atan2 and for carg.
void unit_square(SplitMix64& r, double& y, double& x) {
  y = r.uniform(-1, 1);
  x = r.uniform(-1, 1);
}
void negative_axis(SplitMix64& r, double& y, double& x) {
  x = -std::fabs(r.log_uniform(-40, 40));
  const std::uint64_t kind = r.next() % 3;
  y = kind == 0 ? 0.0 : kind == 1 ? std::fabs(r.log_uniform(-1074, -1000)) : 0x1p-1074;
  // The product with -1 turns 0.0 into -0.0, so both sides of the branch cut are met: the angle is
  // near +pi or -pi by the sign of y alone. With y = 2^-1074 and x near -2^10, y/x underflows
  // although the result is an ordinary double.
  y *= sign(r);
}
// Squares of such parts overflow (2^900 squared is 2^1800), while the angle remains ordinary.
void huge_parts(SplitMix64& r, double& y, double& x) {
  y = r.log_uniform(900, 1024);
  x = r.log_uniform(900, 1024);
}
void tiny_parts(SplitMix64& r, double& y, double& x) {
  y = r.log_uniform(-1074, -900);
  x = r.log_uniform(-1074, -900);
}
void any_pair(SplitMix64& r, double& y, double& x) {
  y = any_finite(r);
  x = any_finite(r);
}
void near_one(SplitMix64& r, double& y, double& x) {
  x = r.log_uniform(-20, 20);
  y = x * (1.0 + r.uniform(-0x1p-20, 0x1p-20)) * sign(r);
}
void near_zero(SplitMix64& r, double& y, double& x) {
  x = r.log_uniform(-20, 20);
  // The shift runs from 20 to 79, so y is far smaller than x, and the scaling by ldexp is exact at
  // these magnitudes.
  y = std::ldexp(x * (1.0 + r.unit()), -static_cast<int>(20 + r.next() % 60)) * sign(r);
}
// The swapped arguments make y the large part and x the small one.
void huge_quotient(SplitMix64& r, double& y, double& x) { near_zero(r, x, y); }
// The quotient near the edges of the table's intervals, (2k + 1)/32.
void table_edges(SplitMix64& r, double& y, double& x) {
  x = r.log_uniform(-20, 20);
  // Edges run from 1/32 to 31/32; k = 3 gives 7/32. The relative offset of at most 2^-30 lands
  // points on both sides, and the swap below puts the reciprocal quotient to the test as well.
  const double edge = static_cast<double>(2 * (r.next() % 16) + 1) / 32;
  y = x * edge * (1.0 + r.uniform(-0x1p-30, 0x1p-30));
  if (r.next() & 1) std::swap(x, y);
}

void atan_unit(SplitMix64& r, double& y, double& x) {
  y = r.uniform(-1, 1);
  x = 1.0;
}
void atan_beyond_one(SplitMix64& r, double& y, double& x) {
  // The power runs from 0 to 52, each equally likely, so the largest magnitudes stay below 2^53.
  y = std::ldexp(1.0 + r.unit(), static_cast<int>(r.next() % 53)) * sign(r);
  x = 1.0;
}
void atan_any(SplitMix64& r, double& y, double& x) {
  y = any_finite(r);
  x = 1.0;
}

// The names are printed in Markdown table cells, hence the escaped bars.
const Range kRanges[] = {
    {"[-1, 1]", kAtan, 301, atan_unit},
    {"1 <= \\|x\\| < 2^53, log-uniform", kAtan, 302, atan_beyond_one},
    {"every finite double", kAtan, 303, atan_any},
    {"unit square", kAtan2, 311, unit_square},
    {"negative real axis, y = +-0 or +-tiny", kAtan2, 312, negative_axis},
    {"huge parts (2^900 to 2^1024)", kAtan2, 313, huge_parts},
    {"tiny and subnormal parts (2^-1074 to 2^-900)", kAtan2, 314, tiny_parts},
    {"every finite double, each part", kAtan2, 315, any_pair},
    {"y/x near +-1", kAtan2, 316, near_one},
    {"y/x near 0 (2^-20 to 2^-80)", kAtan2, 317, near_zero},
    {"y/x huge (2^20 to 2^80)", kAtan2, 318, huge_quotient},
    {"y/x or x/y near (2k + 1)/32", kAtan2, 319, table_edges},
    {"unit square", kCarg, 321, unit_square},
    {"negative real axis, Im = +-0 or +-tiny", kCarg, 322, negative_axis},
    {"huge parts (2^900 to 2^1024)", kCarg, 323, huge_parts},
    {"tiny and subnormal parts (2^-1074 to 2^-900)", kCarg, 324, tiny_parts},
    {"every finite double, each part", kCarg, 325, any_pair},
    {"Im/Re near +-1", kCarg, 326, near_one},
    {"Im/Re near 0 (2^-20 to 2^-80)", kCarg, 327, near_zero},
    {"Im/Re huge (2^20 to 2^80)", kCarg, 328, huge_quotient},
};

// Holds sums rather than means, so that parts of unequal size can be merged and divided once by
// the total count. The zero defaults leave a merge unchanged.
struct Result {
  double own_max = 0, own_sum = 0, libc_max = 0, libc_sum = 0;
  double own_worst_y = 0, own_worst_x = 0, libc_worst_y = 0, libc_worst_x = 0;
  long vector_mismatches = 0, mode_mismatches = 0, spurious_flags = 0;
  long count = 0;
};

void merge(Result& into, const Result& r) {
  // The strict comparison keeps the earlier part's argument on a tie, and the worst value always
  // moves together with its argument.
  if (r.own_max > into.own_max) {
    into.own_max = r.own_max;
    into.own_worst_y = r.own_worst_y;
    into.own_worst_x = r.own_worst_x;
  }
  if (r.libc_max > into.libc_max) {
    into.libc_max = r.libc_max;
    into.libc_worst_y = r.libc_worst_y;
    into.libc_worst_x = r.libc_worst_x;
  }
  into.own_sum += r.own_sum;
  into.libc_sum += r.libc_sum;
  into.vector_mismatches += r.vector_mismatches;
  into.mode_mismatches += r.mode_mismatches;
  into.spurious_flags += r.spurious_flags;
  into.count += r.count;
}

// The array forms over a block of points.
void arrays(Fn fn, const std::vector<double>& y, const std::vector<double>& x,
            std::vector<double>& out) {
  const size_t n = y.size();
  out.resize(n);
  if (fn == kAtan) {
    tavrin_layer_atan_n(n, y.data(), out.data());
  } else if (fn == kAtan2) {
    tavrin_layer_atan2_n(n, y.data(), x.data(), out.data());
  } else {
    std::vector<std::complex<double>> z(n);
    // The real part is x and the imaginary part y, as in the scalar call, or the bits would not be
    // comparable.
    for (size_t i = 0; i < n; ++i) z[i] = {x[i], y[i]};
    tavrin_carg_n(n, z.data(), out.data());
  }
}

// Round to nearest is absent because its result is the baseline.
constexpr int kDirected[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};

void measure(const Range& range, long begin, long end, Result& res) {
  // The stream depends on where the thread's share begins, so the points drawn change with
  // --threads as well as --count; repeat both to reproduce a worst case. Neighbouring seeds are
  // over 2^40 apart after the product, so ranges do not share a start for ordinary counts.
  SplitMix64 rng(range.seed * 0x100000001B3u + static_cast<std::uint64_t>(begin));
  mpfr_t exact;
  mpfr_init2(exact, kPrec);
  constexpr long kBlock = 1024;
  std::vector<double> ys, xs, scalar, vec;
  // Blocks bound the memory used and set the length of the array calls: a share of 2500 points
  // gives 1024, 1024 and 452.
  for (long start = begin; start < end; start += kBlock) {
    const long stop = std::min(end, start + kBlock);
    ys.clear();
    xs.clear();
    scalar.clear();
    for (long i = start; i < stop; ++i) {
      double y, x;
      range.draw(rng, y, x);
      ys.push_back(y);
      xs.push_back(x);
      // Cleared after the draw, whose own arithmetic may raise flags, and tested before any other
      // floating-point work.
      std::feclearexcept(FE_ALL_EXCEPT);
      const double got = own(range.fn, y, x);
      const int raised = std::fetestexcept(FE_ALL_EXCEPT);
      scalar.push_back(got);
      int spurious = raised & (FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO);
      // Underflow is excused only for a result below DBL_MIN in magnitude; the negated comparison
      // makes a NaN count as spurious. Inexact is ignored throughout.
      if ((raised & FE_UNDERFLOW) && !(std::fabs(got) < DBL_MIN)) spurious |= FE_UNDERFLOW;
      if (spurious) ++res.spurious_flags;
      for (const int mode : kDirected) {
        std::fesetround(mode);
        const double in_mode = own(range.fn, y, x);
        // Restored at once, so the C library call, the error sums and the next draw all run in
        // round to nearest.
        std::fesetround(FE_TONEAREST);
        if (!same_bits(in_mode, got)) ++res.mode_mismatches;
      }
      exact_value(range.fn, y, x, exact);
      const double e_own = ulp_error(got, exact);
      const double e_libc = ulp_error(libc(range.fn, y, x), exact);
      res.own_sum += e_own;
      res.libc_sum += e_libc;
      if (e_own > res.own_max) {
        res.own_max = e_own;
        res.own_worst_y = y;
        res.own_worst_x = x;
      }
      if (e_libc > res.libc_max) {
        res.libc_max = e_libc;
        res.libc_worst_y = y;
        res.libc_worst_x = x;
      }
      ++res.count;
    }
    // Runs on the same points in the same order as the scalar loop, so index i matches in both
    // vectors.
    arrays(range.fn, ys, xs, vec);
    for (size_t i = 0; i < vec.size(); ++i) {
      if (!same_bits(vec[i], scalar[i])) ++res.vector_mismatches;
    }
  }
  mpfr_clear(exact);
  // MPFR caches constants such as pi, per thread in thread-safe builds, so each worker releases
  // its own before it ends.
  mpfr_free_cache();
}

// Hexadecimal floats print the argument exactly, so a worst case can be replayed. Two of at most
// 24 characters plus the separator fit the buffer.
std::string args(Fn fn, double y, double x) {
  char buf[96];
  if (fn == kAtan) {
    std::snprintf(buf, sizeof buf, "%a", y);
  } else if (fn == kAtan2) {
    std::snprintf(buf, sizeof buf, "%a, %a", y, x);
  } else {
    std::snprintf(buf, sizeof buf, "%a + i %a", x, y);
  }
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 10000000;
  // hardware_concurrency may return 0 when the number is unknown.
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
      count = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else {
      std::fprintf(stderr, "usage: %s [--count N] [--threads T]\n", argv[0]);
      // Status 2 keeps a usage error, including an option without its value, apart from a broken
      // contract.
      return 2;
    }
  }
  std::printf("%ld arguments per range, against MPFR (MPC for carg) at %d bits\n\n", count,
              static_cast<int>(kPrec));
  std::printf("| function | range | own max ulp | own mean | glibc max ulp | glibc mean |\n");
  std::printf("|---|---|---|---|---|---|\n");
  bool ok = true;
  std::vector<std::string> notes;
  for (const Range& range : kRanges) {
    // Sized before any thread starts, so the references stay valid; each thread writes only its
    // own element, and main reads them after the joins.
    std::vector<Result> parts(threads);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
      // Consecutive shares meet without gap or overlap: 10 points over 4 threads split at 0, 2, 5,
      // 7 and 10.
      const long begin = count * t / threads, end = count * (t + 1) / threads;
      pool.emplace_back([&range, &parts, t, begin, end] { measure(range, begin, end, parts[t]); });
    }
    for (auto& th : pool) th.join();
    Result res;
    for (const Result& p : parts) merge(res, p);
    // At least 1, so that an empty run does not divide by zero.
    const double n = static_cast<double>(std::max(1L, res.count));
    std::printf("| %s | %s | %.4f | %.4f | %.4f | %.4f |\n", kFnNames[range.fn], range.name,
                res.own_max, res.own_sum / n, res.libc_max, res.libc_sum / n);
    // Kept until the end, since printing here would break up the table.
    notes.push_back(std::string(kFnNames[range.fn]) + ", " + range.name + ": own worst at " +
                    args(range.fn, res.own_worst_y, res.own_worst_x) + ", glibc worst at " +
                    args(range.fn, res.libc_worst_y, res.libc_worst_x));
    if (res.vector_mismatches || res.mode_mismatches || res.spurious_flags) {
      notes.push_back("  FAIL: " + std::to_string(res.vector_mismatches) +
                      " array-form mismatches, " + std::to_string(res.mode_mismatches) +
                      " rounding-mode mismatches, " + std::to_string(res.spurious_flags) +
                      " spurious flags");
      ok = false;
    }
    // Written as a negation so that a NaN would fail too. The C library's figures never affect the
    // status.
    if (!(res.own_max <= kBound)) ok = false;
    std::fflush(stdout);
  }
  std::printf("\n");
  for (const std::string& s : notes) std::printf("%s\n", s.c_str());
  std::printf("\n%s\n", ok ? "contract held" : "CONTRACT BROKEN");
  return ok ? 0 : 1;
}
