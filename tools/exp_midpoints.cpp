// SPDX-License-Identifier: MIT
// exp_midpoints: arguments where e^x lies nearest the midpoint between two
// doubles, the hard cases of rounding e^x to nearest, with MPFR's correctly
// rounded value (tests/support/exp_near_midpoints.h; layer_test checks that
// _exp gives it).
//
//   exp_midpoints [--span N] [--threads T]   the search; writes the header
//   exp_midpoints --check                    the header's rows against MPFR
//
// Where x = k ln2/16 + r with |r| small, the own layer's e^x before its last
// rounding, th + tail = 2^(j/16) (1 + p) (exp_parts), carries roundings of
// about 2^-53 |r| besides the table's 2^-107 and r's own: its distance to a
// midpoint is close to the exact one, and it is the last bits of r (the low
// part of ln2/16 among them) that decide the rounding. The search takes, for
// every k with e^x normal but 0, the N doubles either side of k ln2/16
// (2 N 32725 arguments; N = 2^17 gives 8.6e9, |r| < 2^-27 at most), keeps
// those whose th + tail is within 2^-22 ulp of a midpoint, and measures each
// with MPFR at 256 bits. The header keeps those within 2^-26 ulp: the
// position of e^x from the correctly rounded value, in ulp, is then
// +-(0.5 - 1.5e-8) or nearer the half.
#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "layer_steps.h"
#include "mathlib.h"
#include "support/exp_near_midpoints.h"

namespace {

using tavrin_layer::ScalarLanes;
namespace steps = tavrin_layer::scalar;

// Candidates within this many ulp of a midpoint by the layer's value are
// measured; those within kKept by MPFR's are kept.
constexpr double kCandidate = 0x1p-22;
constexpr double kKept = 0x1p-26;

// How far th + tail (|tail| < |th|) lies from the midpoint between the
// doubles either side of it, in ulp of the side it lies on.
double layer_distance(double x) {
  double th, tail, k;
  steps::exp_parts<ScalarLanes>(x, th, tail, k);
  const double s = th + tail;
  const double err = (th - s) + tail;  // exact (Fast2Sum)
  double ulp = std::ldexp(1.0, std::ilogb(s) - 52);
  if (err < 0 && std::ldexp(1.0, std::ilogb(s)) == s) ulp /= 2;
  return std::fabs(std::fabs(err) / ulp - 0.5);
}

struct Found {
  double x;
  double rounded;   // e^x correctly rounded to nearest
  double position;  // (e^x - rounded) / ulp, in [-0.5, 0.5]
};

// e^x from MPFR: the value rounded to nearest and its position.
Found measure(double x) {
  mpfr_t a, e, d;
  mpfr_inits2(256, a, e, d, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(a, x, MPFR_RNDN);
  mpfr_exp(e, a, MPFR_RNDN);
  const double rounded = mpfr_get_d(e, MPFR_RNDN);
  mpfr_sub_d(d, e, rounded, MPFR_RNDN);
  mpfr_mul_2si(d, d, -(mpfr_get_exp(e) - 53), MPFR_RNDN);
  const Found f{x, rounded, mpfr_get_d(d, MPFR_RNDN)};
  mpfr_clears(a, e, d, static_cast<mpfr_ptr>(nullptr));
  return f;
}

double hardness(const Found& f) { return 0.5 - std::fabs(f.position); }

std::vector<Found> search(long span, unsigned threads) {
  constexpr double kLn2Over16 = 0x1.62e42fefa39efp-5;
  const long k_lo = static_cast<long>(std::ceil(-708.0 / kLn2Over16));
  const long k_hi = static_cast<long>(std::floor(709.7 / kLn2Over16));
  std::atomic<long> next{k_lo};
  std::mutex lock;
  std::vector<Found> kept;
  long candidates = 0;
  const auto worker = [&] {
    std::vector<Found> mine;
    long tried = 0;
    for (long k; (k = next++) <= k_hi;) {
      if (k == 0) continue;
      double x = static_cast<double>(k) * kLn2Over16;
      for (long i = 0; i < span; ++i) x = std::nextafter(x, -HUGE_VAL);
      for (long i = -span; i <= span; ++i, x = std::nextafter(x, HUGE_VAL)) {
        if (layer_distance(x) >= kCandidate) continue;
        ++tried;
        const Found f = measure(x);
        if (hardness(f) < kKept) mine.push_back(f);
      }
    }
    mpfr_free_cache();
    const std::lock_guard<std::mutex> hold(lock);
    kept.insert(kept.end(), mine.begin(), mine.end());
    candidates += tried;
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  std::sort(kept.begin(), kept.end(), [](const Found& a, const Found& b) { return a.x < b.x; });
  std::fprintf(stderr, "%ld arguments, %ld measured with MPFR, %zu kept\n",
               (k_hi - k_lo) * (2 * span + 1), candidates, kept.size());
  return kept;
}

void print_header(const std::vector<Found>& rows, long span) {
  std::printf(
      "// SPDX-License-Identifier: MIT\n"
      "// Hard cases of rounding e^x to nearest: arguments x within %ld doubles of a\n"
      "// multiple of ln2/16, where e^x lies within 2^-26 ulp of the midpoint between\n"
      "// two doubles, with e^x correctly rounded and its position from that value in\n"
      "// ulp (MPFR, 256 bits). Written by `exp_midpoints --span %ld`; checked by\n"
      "// ExpNearMidpoints.TableMatchesMpfr.\n"
      "#ifndef TAVRIN_TESTS_EXP_NEAR_MIDPOINTS_H\n"
      "#define TAVRIN_TESTS_EXP_NEAR_MIDPOINTS_H\n\n"
      "struct ExpNearMidpoint {\n"
      "  double x;\n"
      "  double rounded;   // e^x correctly rounded to nearest\n"
      "  double position;  // (e^x - rounded) / ulp\n"
      "  bool own_rounds;  // the own layer's _exp gave `rounded` when the search ran\n"
      "};\n\n"
      "// clang-format off\n"
      "inline constexpr ExpNearMidpoint kExpNearMidpoints[] = {\n",
      span, span);
  for (const Found& f : rows) {
    std::printf("    {%a, %a, %.10f, %s},\n", f.x, f.rounded, f.position,
                _exp(f.x) == f.rounded ? "true" : "false");
  }
  std::printf("};\n// clang-format on\n\n#endif  // TAVRIN_TESTS_EXP_NEAR_MIDPOINTS_H\n");
}

// Each row's value and position against MPFR, and within 2^-26 ulp of a
// midpoint.
int check() {
  int wrong = 0;
  for (const ExpNearMidpoint& row : kExpNearMidpoints) {
    const Found f = measure(row.x);
    if (f.rounded == row.rounded && std::fabs(f.position - row.position) < 1e-9 &&
        hardness(f) < kKept)
      continue;
    std::printf("%a: MPFR gives %a at %.10f ulp, the header %a at %.10f\n", row.x, f.rounded,
                f.position, row.rounded, row.position);
    ++wrong;
  }
  std::printf("exp_near_midpoints.h: %zu rows, %d differ from MPFR\n", std::size(kExpNearMidpoints),
              wrong);
  mpfr_free_cache();
  return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  long span = 1L << 17;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--span") && i + 1 < argc) {
      span = std::max(0L, std::atol(argv[++i]));
    } else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) {
      threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else if (!std::strcmp(argv[i], "--check")) {
      return check();
    } else {
      std::fprintf(stderr, "usage: %s [--span N] [--threads T] | --check\n", argv[0]);
      return 2;
    }
  }
  print_header(search(span, threads), span);
  return 0;
}
