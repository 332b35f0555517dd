// SPDX-License-Identifier: MIT
// The arguments at tan's path boundaries, found by search, with the
// library's values there and their errors against MPC: the table of
// tests/complex_boundaries_test.cpp (accuracy_report --tan-boundaries).
// A fault of an ulp or two at a boundary passes any tolerance against MPC
// and any random sample; the table's recorded bits catch it.
// - the pole pre-filter: |2b| = 2^-5 exactly, b = +-2^-6, near a pole;
// - the reduced 2|a| exactly +-2^-5 (tan_pole_near's bound on x), searched
//   over every odd multiple of pi up to 2^27;
// - cos 2a + cosh 2b exactly 1 with cos 2a < -1/2 (tan_cancels' bound), and
//   the largest b below which the sum cancels at a pole;
// - |a| = 2^1022 and the double below, where the batch forms' main path
//   ends.
#include <mpc.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

#include "complex_report.h"
#include "fp_rules.h"
#include "function_steps.h"
#include "mathlib.h"
#include "tavrin_complex.h"
#include "tavrin_subr.h"

namespace {

using complex = std::complex<double>;
using tavrin_fn::ScalarLanes;

struct Row {
  complex z;
  const char* what;
};

// cos 2a + cosh 2b as tan_finite forms it (its layer calls).
double denominator(double a, double b) {
  double s2a, c2a, ch, sh;
  _sincos(a + a, &s2a, &c2a);
  _cchsh(b + b, &ch, &sh);
  return c2a + ch;
}

// The largest b in [lo, hi] with denominator(a, b) < 1, the sum increasing in
// b (bisection over the doubles).
double last_cancelling(double a, double lo, double hi) {
  while (std::nextafter(lo, hi) < hi) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (denominator(a, mid) < 1.0 ? lo : hi) = mid;
  }
  return lo;
}

// The doubles a within a few ulps of (t pi + x)/2 whose reduced 2|a|
// (pole_reduction) is exactly x, for odd t up to 2^27.
std::vector<double> reduced_exactly(double x) {
  std::vector<double> found;
  constexpr double kPi = 0x1.921fb54442d18p+1;
  for (double t = 1; t < 0x1p27; t += 2) {
    const double guess = (t * kPi + x) / 2;
    double a = guess;
    for (int i = 0; i < 4; ++i) a = std::nextafter(a, 0.0);
    for (int i = 0; i < 9; ++i, a = std::nextafter(a, HUGE_VAL)) {
      double tt, xr, lo;
      tavrin_fn::scalar::pole_reduction<ScalarLanes>(a, tt, xr, lo);
      if (xr == x && tt == t) found.push_back(a);
    }
  }
  return found;
}

// The error of the library's component against MPC's correctly rounded one,
// in ulps of the latter.
double ulps(double got, mpfr_srcptr exact) {
  const double r = mpfr_get_d(exact, MPFR_RNDN);
  const double ulp = r == 0 ? 0x1p-1074 : std::fmax(0x1p-1074, std::ldexp(1.0, std::ilogb(r) - 52));
  mpfr_t d;
  mpfr_init2(d, 256);
  mpfr_sub_d(d, exact, got, MPFR_RNDN);
  const double e = std::fabs(mpfr_get_d(d, MPFR_RNDN)) / ulp;
  mpfr_clear(d);
  return e;
}

}  // namespace

int print_tan_boundaries() {
  constexpr double kHalfPi = 0x1.921fb54442d18p+0;
  std::vector<Row> rows = {
      {{kHalfPi + 1e-3, 0x1p-6}, "|2b| = 2^-5 near a pole"},
      {{kHalfPi + 1e-3, -0x1p-6}, "|2b| = 2^-5, b < 0"},
      {{kHalfPi + 1e-3, std::nextafter(0x1p-6, 1.0)}, "just beyond"},
      {{0x1p1022, 0.5}, "|a| = 2^1022, beyond the batch main path"},
      {{-0x1p1022, -20.0}, "|a| = 2^1022, |b| = 20"},
      {{std::nextafter(0x1p1022, 0.0), 0.5}, "the double below 2^1022"},
  };
  for (const double x : {0x1p-5, -0x1p-5}) {
    for (const double a : reduced_exactly(x)) {
      rows.push_back(
          {{a, 1e-3}, x > 0 ? "reduced 2|a| exactly 2^-5" : "reduced 2|a| exactly -2^-5"});
    }
  }
  const double b_cancel = last_cancelling(kHalfPi, 0.5, 0.7);
  rows.push_back({{kHalfPi, b_cancel}, "the last b where the sum cancels at pi/2"});
  rows.push_back({{kHalfPi, std::nextafter(b_cancel, 1.0)}, "the first b where it does not"});
  // cos 2a between -1 and -1/2 and cosh 2b such that the sum rounds to 1.
  for (const double a : {1.2, 1.0, 2.0}) {
    const double b = std::nextafter(last_cancelling(a, 0.0, 2.0), 2.0);
    if (denominator(a, b) == 1.0) rows.push_back({{a, b}, "cos 2a + cosh 2b rounds to 1"});
  }

  mpc_t z, w;
  mpc_init2(z, 53);
  mpc_init2(w, 256);
  std::printf("// z, tavrin_ctan(z) over the own layer; errors against MPC in ulps\n");
  for (const Row& r : rows) {
    const complex t = tavrin_ctan(r.z);
    mpc_set_d_d(z, r.z.real(), r.z.imag(), MPC_RNDNN);
    mpc_tan(w, z, MPC_RNDNN);
    std::printf("    {{%a, %a}, {%a, %a}},  // %s; %.2f, %.2f ulp\n", r.z.real(), r.z.imag(),
                t.real(), t.imag(), r.what, ulps(t.real(), mpc_realref(w)),
                ulps(t.imag(), mpc_imagref(w)));
  }
  mpc_clear(w);
  mpc_clear(z);
  return 0;
}
