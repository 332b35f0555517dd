// SPDX-License-Identifier: MIT
// Double-double report: the unrounded pairs of the own layer's log x and
// atan2(y, x) (log_double_double, atan2_double_double in layer_log.h and
// layer_atan.h, on the scalar kit), hi + lo against MPFR at 300 bits, on
// random arguments: the largest relative error with its argument, and a
// check that hi has the rounded function's bits and |lo| <= ulp(hi)/2 (the
// linear lanes of atan2 allowed 2^-61 hi more).
//
//   double_double_report [--count N]
//
// The exit status is 1 where a pair breaks that contract or its error
// reaches 2^-61.
#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "layer_atan.h"
#include "layer_log.h"
#include "support/rng.h"

namespace {

using tavrin_layer::ScalarLanes;
namespace layer = tavrin_layer::scalar;

struct Worst {
  double error = 0.0;
  double y = 0.0, x = 0.0;
  bool broken = false;
};

// |hi + lo - f| / |f| for f in r, and the contract on lo.
void check(mpfr_t r, double hi, double lo, double rounded, double slack, double y, double x,
           Worst& w) {
  mpfr_t s;
  mpfr_init2(s, 300);
  mpfr_set_d(s, hi, MPFR_RNDN);
  mpfr_add_d(s, s, lo, MPFR_RNDN);
  mpfr_sub(s, s, r, MPFR_RNDN);
  if (!mpfr_zero_p(r)) mpfr_div(s, s, r, MPFR_RNDN);
  const double e = std::fabs(mpfr_get_d(s, MPFR_RNDN));
  mpfr_clear(s);
  const double half_ulp = hi == 0.0 ? 0.0 : std::ldexp(1.0, std::ilogb(hi) - 53);
  if (std::memcmp(&hi, &rounded, sizeof hi) != 0 ||
      std::fabs(lo) > half_ulp + slack * std::fabs(hi)) {
    std::printf("contract broken at %a %a: hi %a lo %a\n", y, x, hi, lo);
    w.broken = true;
  }
  if (e > w.error) w = {e, y, x, w.broken};
}

// A double of [1, 2) times 2^e, e in [lo, hi].
double scaled(SplitMix64& g, int lo, int hi) {
  const int e = lo + static_cast<int>(g.next() % static_cast<std::uint64_t>(hi - lo + 1));
  return std::ldexp(1.0 + g.unit(), e);
}

}  // namespace

int main(int argc, char** argv) {
  long count = 1000000;
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) count = std::atol(argv[2]);
  SplitMix64 g(20270103);
  mpfr_t r, t, u;
  mpfr_inits2(300, r, t, u, static_cast<mpfr_ptr>(nullptr));
  Worst wlog, watan;
  for (long i = 0; i < count; ++i) {
    // log: the whole range, near 1 (within 0.1 and within 2^-k), [1/4, 4).
    double x = 0.0;
    switch (i % 4) {
      case 0:
        x = scaled(g, -1074, 1023);
        break;
      case 1:
        x = 1.0 + (g.unit() - 0.5) * 0.2;
        break;
      case 2:
        x = 1.0 + (g.unit() - 0.5) * std::ldexp(1.0, -static_cast<int>(g.next() % 50));
        break;
      default:
        x = scaled(g, -2, 1);
        break;
    }
    double hi, lo;
    layer::log_double_double<ScalarLanes>(x, hi, lo);
    mpfr_set_d(t, x, MPFR_RNDN);
    mpfr_log(r, t, MPFR_RNDN);
    if (x != 1.0) check(r, hi, lo, layer::log<ScalarLanes>(x), 0.0, 0.0, x, wlog);
    // atan2: both parts of either sign, their exponents 2^40 apart at most,
    // or any two doubles.
    double ya, xa;
    if (i % 2 == 0) {
      ya = (g.unit() - 0.5) * std::ldexp(1.0, static_cast<int>(g.next() % 40) - 20);
      xa = (g.unit() - 0.5) * std::ldexp(1.0, static_cast<int>(g.next() % 40) - 20);
    } else {
      ya = (g.next() & 1u) ? -scaled(g, -1074, 1023) : scaled(g, -1074, 1023);
      xa = (g.next() & 1u) ? -scaled(g, -1074, 1023) : scaled(g, -1074, 1023);
    }
    layer::atan2_double_double<ScalarLanes>(ya, xa, hi, lo);
    mpfr_set_d(t, ya, MPFR_RNDN);
    mpfr_set_d(u, xa, MPFR_RNDN);
    mpfr_atan2(r, t, u, MPFR_RNDN);
    // Below 2^-400 the pair is the rounded quotient alone.
    if (std::fabs(hi) >= 0x1p-400)
      check(r, hi, lo, layer::atan2<ScalarLanes>(ya, xa), 0x1p-61, ya, xa, watan);
  }
  mpfr_clears(r, t, u, static_cast<mpfr_ptr>(nullptr));
  std::printf("%ld arguments each\n", count);
  std::printf("log_double_double:   worst relative error 2^%.2f at x = %a\n", std::log2(wlog.error),
              wlog.x);
  std::printf("atan2_double_double: worst relative error 2^%.2f at (y, x) = (%a, %a)\n",
              std::log2(watan.error), watan.y, watan.x);
  const bool bad = wlog.broken || watan.broken || wlog.error >= 0x1p-61 || watan.error >= 0x1p-61;
  return bad ? 1 : 0;
}
