// SPDX-License-Identifier: MIT
// The complex functions' accuracy against MPC, beside the C library's
// functions on the same points: accuracy_report --complex [--count N].
//
// Error: per component, in ulps of that component, the ulp taken from the
// correctly rounded double (2^-1074 for subnormals and zero). A result that
// is infinite or NaN where the exact component rounds to a finite double, or
// finite where it rounds to an infinity, is not given an ulp figure: it is
// counted apart as a non-finite failure.
//
// The sets are drawn in the coordinates of tan, w = a + ib: near its poles,
// b large, b at the edge of cosh's overflow. The trigonometric functions
// (ctan, ccos, csin) take z = w; the hyperbolic ones (ctanh, ccosh, csinh,
// cexp) take z = iw = -b + ia, so that each meets its own hard region
// (ctanh z = -i ctan(iz), ccos z = ccosh(iz), csin z = -i csinh(iz)): tanh's
// poles and cosh's zeros at y = pi/2, the overflow of cosh x at |x| > 709.78.
//
// Targets: ctan and ctanh no worse than the C library's worst, per set and
// component; the other five within its worst + 1 ulp; no non-finite failure.
// Each worst case is a sample's, ours and the C library's alike, so a target
// met by a fraction of an ulp can be missed on another sample: the report
// returns 1 where one is missed only with strict targets. It always returns 1
// for a non-finite failure, a reference that differs from MPC's, or an error
// above kCeiling ulp, twice the worst found.
#include "complex_report.h"

#include <mpc.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "libc_complex.h"
#include "support/near_multiples_of_half_pi.h"
#include "support/rng.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;

// The reference: each component from MPFR's real functions at this
// precision, in forms without cancellation (below); checked against MPC's
// correctly rounded functions on the first kChecked points of every set.
// (MPC resolves the rounding of components within 2^-2000 of a double, as
// cosh(1e-300) and tanh(740) are, by raising its precision: milliseconds a
// call in the tiny set and at the overflow edge, where these forms take
// microseconds.)
constexpr mpfr_prec_t kPrec = 256;
constexpr long kChecked = 1000;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kSmallestUlp = 0x1p-1074;

// ---- the functions ------------------------------------------------------

// MPFR temporaries for the reference of one point.
struct Reference {
  mpfr_t re, im, s, c, sh, ch, t;
  bool saturated = false;  // re and im from the saturated forms below
  Reference() {
    for (mpfr_ptr v : {re, im, s, c, sh, ch, t}) mpfr_init2(v, kPrec);
  }
  ~Reference() {
    for (mpfr_ptr v : {re, im, s, c, sh, ch, t}) mpfr_clear(v);
  }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  // s = sin u, c = cos u; below 2^-300 from two terms of their series, whose
  // remainder is below u^4/24 < 2^-1200 relative (MPFR's correct rounding of
  // 1 - u^2/2 takes a precision of some 2 log2(1/u) bits).
  void circular(double u) {
    if (std::fabs(u) < 0x1p-300) {
      mpfr_set_d(t, u, MPFR_RNDN);
      mpfr_sqr(c, t, MPFR_RNDN);
      mpfr_div_ui(s, c, 6, MPFR_RNDN);
      mpfr_ui_sub(s, 1, s, MPFR_RNDN);
      mpfr_mul(s, s, t, MPFR_RNDN);
      mpfr_div_2ui(c, c, 1, MPFR_RNDN);
      mpfr_ui_sub(c, 1, c, MPFR_RNDN);
      return;
    }
    mpfr_set_d(t, u, MPFR_RNDN);
    mpfr_sin_cos(s, c, t, MPFR_RNDN);
  }
  // sh = sinh u, ch = cosh u, likewise.
  void hyperbolic(double u) {
    if (std::fabs(u) < 0x1p-300) {
      mpfr_set_d(t, u, MPFR_RNDN);
      mpfr_sqr(ch, t, MPFR_RNDN);
      mpfr_div_ui(sh, ch, 6, MPFR_RNDN);
      mpfr_add_ui(sh, sh, 1, MPFR_RNDN);
      mpfr_mul(sh, sh, t, MPFR_RNDN);
      mpfr_div_2ui(ch, ch, 1, MPFR_RNDN);
      mpfr_add_ui(ch, ch, 1, MPFR_RNDN);
      return;
    }
    mpfr_set_d(t, u, MPFR_RNDN);
    mpfr_sinh_cosh(sh, ch, t, MPFR_RNDN);
  }
  // re + i im = (p + iq) / (c^2 + sh^2), the denominator of tan and tanh:
  // cos 2a + cosh 2b = 2 (cos^2 a + sinh^2 b), a sum of squares.
  void over_sum_of_squares(mpfr_srcptr p1, mpfr_srcptr p2, mpfr_srcptr q1, mpfr_srcptr q2) {
    mpfr_mul(re, p1, p2, MPFR_RNDN);
    mpfr_mul(im, q1, q2, MPFR_RNDN);
    mpfr_sqr(c, c, MPFR_RNDN);
    mpfr_sqr(sh, sh, MPFR_RNDN);
    mpfr_add(t, c, sh, MPFR_RNDN);
    mpfr_div(re, re, t, MPFR_RNDN);
    mpfr_div(im, im, t, MPFR_RNDN);
  }
};

// Products and quotients of MPFR's correctly rounded real functions: each
// component within a few units of 2^-256 relative.
// Beyond |u| = 1000, where sinh u can leave MPFR's exponent range, tanh u is
// +-1 to 2^-2800 and the circular part of the quotient below 2^-2800 of sin 2v
// (tan and tanh): that part is taken as sin v cos v 2^-4000, whose sign and
// rounding to a double (zero) are those of the exact value.
constexpr double kHyperbolicSaturated = 1000.0;
void saturated(mpfr_ptr hyperbolic_part, mpfr_ptr circular_part, Reference& r, double u) {
  r.saturated = true;
  mpfr_set_si(hyperbolic_part, u < 0 ? -1 : 1, MPFR_RNDN);
  mpfr_mul(circular_part, r.s, r.c, MPFR_RNDN);
  mpfr_mul_2si(circular_part, circular_part, -4000, MPFR_RNDN);
}
void ref_tan(Reference& r, double a, double b) {  // (sin a cos a + i sinh b cosh b) / D
  r.circular(a);
  if (std::fabs(b) > kHyperbolicSaturated) return saturated(r.im, r.re, r, b);
  r.hyperbolic(b);
  r.over_sum_of_squares(r.s, r.c, r.sh, r.ch);
}
void ref_tanh(Reference& r, double x, double y) {  // (sinh x cosh x + i sin y cos y) / D
  r.circular(y);
  if (std::fabs(x) > kHyperbolicSaturated) return saturated(r.re, r.im, r, x);
  r.hyperbolic(x);
  r.over_sum_of_squares(r.sh, r.ch, r.s, r.c);
}
void ref_cos(Reference& r, double a, double b) {  // cos a cosh b - i sin a sinh b
  r.circular(a);
  r.hyperbolic(b);
  mpfr_mul(r.re, r.c, r.ch, MPFR_RNDN);
  mpfr_mul(r.im, r.s, r.sh, MPFR_RNDN);
  mpfr_neg(r.im, r.im, MPFR_RNDN);
}
void ref_cosh(Reference& r, double x, double y) {  // cosh x cos y + i sinh x sin y
  r.circular(y);
  r.hyperbolic(x);
  mpfr_mul(r.re, r.ch, r.c, MPFR_RNDN);
  mpfr_mul(r.im, r.sh, r.s, MPFR_RNDN);
}
void ref_sin(Reference& r, double a, double b) {  // sin a cosh b + i cos a sinh b
  r.circular(a);
  r.hyperbolic(b);
  mpfr_mul(r.re, r.s, r.ch, MPFR_RNDN);
  mpfr_mul(r.im, r.c, r.sh, MPFR_RNDN);
}
void ref_sinh(Reference& r, double x, double y) {  // sinh x cos y + i cosh x sin y
  r.circular(y);
  r.hyperbolic(x);
  mpfr_mul(r.re, r.sh, r.c, MPFR_RNDN);
  mpfr_mul(r.im, r.ch, r.s, MPFR_RNDN);
}
void ref_exp(Reference& r, double x, double y) {  // e^x cos y + i e^x sin y
  r.circular(y);
  mpfr_set_d(r.t, x, MPFR_RNDN);
  mpfr_exp(r.t, r.t, MPFR_RNDN);
  mpfr_mul(r.re, r.t, r.c, MPFR_RNDN);
  mpfr_mul(r.im, r.t, r.s, MPFR_RNDN);
}

struct Function {
  const char* name;
  bool hyperbolic;  // takes z = iw (see above)
  bool tangent;     // target: no worse than the C library (else its worst + 1)
  complex (*ours)(complex);
  void (*libc)(double, double, double[2]);
  void (*reference)(Reference&, double, double);
  int (*mpc)(mpc_ptr, mpc_srcptr, mpc_rnd_t);
};

const Function kFunctions[] = {
    {"ctan", false, true, tavrin_ctan, libc_ctan, ref_tan, mpc_tan},
    {"ctanh", true, true, tavrin_ctanh, libc_ctanh, ref_tanh, mpc_tanh},
    {"ccos", false, false, tavrin_ccos, libc_ccos, ref_cos, mpc_cos},
    {"ccosh", true, false, tavrin_ccosh, libc_ccosh, ref_cosh, mpc_cosh},
    {"csin", false, false, tavrin_csin, libc_csin, ref_sin, mpc_sin},
    {"csinh", true, false, tavrin_csinh, libc_csinh, ref_sinh, mpc_sinh},
    {"cexp", true, false, tavrin_cexp, libc_cexp, ref_exp, mpc_exp},
};

// ---- the sets -----------------------------------------------------------

// |x| in [lo, hi], spread evenly over the binades (each binade's 53 bits
// random), either sign.
double log_uniform_in(SplitMix64& r, double lo, double hi) {
  for (;;) {
    const double m = r.log_uniform(std::ilogb(lo), std::ilogb(hi) + 1);
    if (std::fabs(m) >= lo && std::fabs(m) <= hi) return m;
  }
}

// |x| uniform in [lo, hi), either sign.
double signed_uniform(SplitMix64& r, double lo, double hi) {
  const double m = r.uniform(lo, hi);
  return (r.next() & 1) ? -m : m;
}

// The double nearest (2k + 1) pi/2 + d.
double odd_half_pi_plus(long k, double d) {
  mpfr_t t;
  mpfr_init2(t, kPrec);
  mpfr_const_pi(t, MPFR_RNDN);
  mpfr_mul_si(t, t, 2 * k + 1, MPFR_RNDN);
  mpfr_div_2ui(t, t, 1, MPFR_RNDN);
  mpfr_add_d(t, t, d, MPFR_RNDN);
  const double x = mpfr_get_d(t, MPFR_RNDN);
  mpfr_clear(t);
  return x;
}

// A finite double of random bits: every binade alike.
double finite_of_random_bits(SplitMix64& r) {
  for (;;) {
    const std::uint64_t bits = r.next();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) return x;
  }
}

// An offset from a pole, |d| log-uniform in [1e-16, 1e-2].
double pole_offset(SplitMix64& r) { return log_uniform_in(r, 1e-16, 1e-2); }

// scale x + ib for x of the table of doubles nearest multiples of pi/2 and
// either sign, b tiny (a pole offset) or below 2 in magnitude.
complex hard_table_point(SplitMix64& r, double scale) {
  constexpr std::size_t kRows = sizeof kNearMultiplesOfHalfPi / sizeof kNearMultiplesOfHalfPi[0];
  const double x = kNearMultiplesOfHalfPi[r.next() % kRows].x * scale;
  const double b = (r.next() & 1) ? pole_offset(r) : signed_uniform(r, 0, 2);
  return complex((r.next() & 1) ? -x : x, b);
}

struct Set {
  const char* name;
  const char* trig;  // the set as z = a + ib (ctan, ccos, csin)
  const char* hyp;   // as z = x + iy (ctanh, ccosh, csinh, cexp)
  std::uint64_t seed;
  complex (*draw)(SplitMix64&);  // w = a + ib
  // Whose errors follow the layer's reduction of the circular functions'
  // argument: only a layer that reduces every double (the own layer)
  // answers for them against the ceiling; glibc's and SLEEF's sine and
  // cosine are off by 1e5 and 8556 ulp there.
  bool layer_reduction = false;
};

// Whether the layer linked reduces every double to well below an ulp.
const bool kLayerReducesEveryDouble = std::strcmp(TAVRIN_LAYER, "own") == 0;

const Set kSets[] = {
    {"near the poles", "a = pi/2 + d, b = d'", "x = d', y = pi/2 + d", 201,
     [](SplitMix64& r) {
       const double d = pole_offset(r);
       return complex(odd_half_pi_plus(0, d), pole_offset(r));
     }},
    {"near far poles", "a = (2k+1) pi/2 + d, k < 1000, b = d'",
     "x = d', y = (2k+1) pi/2 + d, k < 1000", 202,
     [](SplitMix64& r) {
       const long k = static_cast<long>(r.next() % 1000);
       const double d = pole_offset(r);
       const double a = odd_half_pi_plus(k, d);
       const double b = pole_offset(r);
       return complex((r.next() & 1) ? -a : a, b);
     }},
    {"unit square", "\\|a\\|, \\|b\\| < 1", "\\|x\\|, \\|y\\| < 1", 203,
     [](SplitMix64& r) {
       const double a = signed_uniform(r, 0, 1);
       return complex(a, signed_uniform(r, 0, 1));
     }},
    {"1 <= \\|b\\| <= 20", "\\|a\\| < pi/2, 1 <= \\|b\\| < 20", "1 <= \\|x\\| < 20, \\|y\\| < pi/2",
     204,
     [](SplitMix64& r) {
       const double a = signed_uniform(r, 0, kPi / 2);
       return complex(a, signed_uniform(r, 1, 20));
     }},
    {"20 <= \\|b\\| <= 400", "\\|a\\| < pi/2, 20 <= \\|b\\| < 400",
     "20 <= \\|x\\| < 400, \\|y\\| < pi/2", 205,
     [](SplitMix64& r) {
       const double a = signed_uniform(r, 0, kPi / 2);
       return complex(a, signed_uniform(r, 20, 400));
     }},
    {"overflow edge", "709 <= \\|b\\| < 746; a random (\\|a\\| < pi) or pi/2 + d",
     "709 <= \\|x\\| < 746; y random (\\|y\\| < pi) or pi/2 + d", 206,
     [](SplitMix64& r) {
       const bool near_half_pi = r.next() & 1;
       double a = near_half_pi ? odd_half_pi_plus(0, pole_offset(r)) : r.uniform(0, kPi);
       if (r.next() & 1) a = -a;
       return complex(a, signed_uniform(r, 709, 746));
     }},
    {"tiny", "\\|a\\|, \\|b\\| in [1e-310, 1e-150]", "\\|x\\|, \\|y\\| in [1e-310, 1e-150]", 207,
     [](SplitMix64& r) {
       const double a = log_uniform_in(r, 1e-310, 1e-150);
       return complex(a, log_uniform_in(r, 1e-310, 1e-150));
     }},
    // The doubles nearest multiples of pi/2 in every binade, where a
    // reduction that keeps too few bits of pi/2 loses the result: as 2a for
    // tan (a = x/2, exact), as a for cos, sin and exp's y.
    {"hard table, 2a", "2a nearest k pi/2 (every binade), b = d' or \\|b\\| < 2",
     "2y nearest k pi/2 (every binade), x = d' or \\|x\\| < 2", 208,
     [](SplitMix64& r) { return hard_table_point(r, 0.5); }, true},
    {"hard table, a", "a nearest k pi/2 (every binade), b = d' or \\|b\\| < 2",
     "y nearest k pi/2 (every binade), x = d' or \\|x\\| < 2", 209,
     [](SplitMix64& r) { return hard_table_point(r, 1.0); }, true},
    {"large a", "1e9 <= \\|a\\| <= 1e22, \\|b\\| < 2", "\\|x\\| < 2, 1e9 <= \\|y\\| <= 1e22", 210,
     [](SplitMix64& r) {
       const double a = log_uniform_in(r, 1e9, 1e22);
       return complex(a, signed_uniform(r, 0, 2));
     },
     true},
    {"1 <= \\|a\\| <= 1000, b tiny", "1 <= \\|a\\| < 1000, \\|b\\| in [1e-310, 1e-150]",
     "\\|x\\| in [1e-310, 1e-150], 1 <= \\|y\\| < 1000", 211,
     [](SplitMix64& r) {
       const double a = signed_uniform(r, 1, 1000);
       return complex(a, log_uniform_in(r, 1e-310, 1e-150));
     }},
    {"random doubles", "a, b of random bits (finite)", "x, y of random bits (finite)", 212,
     [](SplitMix64& r) {
       const double a = finite_of_random_bits(r);
       return complex(a, finite_of_random_bits(r));
     },
     true},
};

// ---- the error of one component -----------------------------------------

struct Component {
  double ulp = 0;         // where finite_ok
  bool finite_ok = true;  // false: a non-finite failure
};

// Where the exact value is beyond the largest double, the result must be
// its rounding in the mode of the call (an infinity, or the largest double
// toward zero).
Component component_error(double got, mpfr_srcptr exact, mpfr_rnd_t mode, mpfr_ptr scratch) {
  const double rounded = mpfr_get_d(exact, MPFR_RNDN);
  if (std::isinf(rounded) || std::fabs(mpfr_get_d(exact, MPFR_RNDZ)) == DBL_MAX) {
    const double in_mode = mpfr_get_d(exact, mode);
    if (std::isinf(in_mode) || std::isinf(rounded)) return {0, got == in_mode};
  }
  if (!std::isfinite(got)) return {0, false};
  const double ulp = rounded == 0
                         ? kSmallestUlp
                         : std::max(kSmallestUlp, std::ldexp(1.0, std::ilogb(rounded) - 52));
  mpfr_sub_d(scratch, exact, got, MPFR_RNDN);
  mpfr_abs(scratch, scratch, MPFR_RNDN);
  mpfr_div_d(scratch, scratch, ulp, MPFR_RNDN);
  return {mpfr_get_d(scratch, MPFR_RNDU), true};
}

std::string hex(complex z) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%a %c %ai", z.real(), std::signbit(z.imag()) ? '-' : '+',
                std::fabs(z.imag()));
  return buf;
}

// ---- the statistics ----------------------------------------------------

// One implementation's figures over a set, each component's worst with its
// argument, and the non-finite failures with the first of them.
struct Figures {
  double worst[2] = {0, 0};
  complex worst_at[2];
  long nonfinite = 0;
  complex nonfinite_at;

  void add(const Component (&c)[2], complex z) {
    bool failed = false;
    for (int k = 0; k < 2; ++k) {
      if (!c[k].finite_ok) {
        failed = true;
      } else if (c[k].ulp > worst[k]) {
        worst[k] = c[k].ulp;
        worst_at[k] = z;
      }
    }
    if (failed && nonfinite++ == 0) nonfinite_at = z;
  }
  // Folds in the figures of a later block of the same set.
  void merge(const Figures& o) {
    for (int k = 0; k < 2; ++k) {
      if (o.worst[k] > worst[k]) {
        worst[k] = o.worst[k];
        worst_at[k] = o.worst_at[k];
      }
    }
    if (o.nonfinite && !nonfinite) nonfinite_at = o.nonfinite_at;
    nonfinite += o.nonfinite;
  }
};

struct Result {
  Figures ours, libc;
  long checked = 0;      // points whose reference was compared with MPC's
  long disagreeing = 0;  // ... and differed by more than 2^-200 relative
  complex disagreeing_at;
};

// Whether x and y agree to 2^-200 relative.
bool agree(mpfr_srcptr x, mpfr_srcptr y, mpfr_ptr scratch) {
  if (mpfr_zero_p(y)) return mpfr_zero_p(x);
  mpfr_sub(scratch, x, y, MPFR_RNDN);
  mpfr_div(scratch, scratch, y, MPFR_RNDN);
  return mpfr_zero_p(scratch) || mpfr_get_exp(scratch) <= -200;  // |scratch| < 2^exp
}

// Points are drawn in blocks, each from its own generator, so that the
// figures do not depend on the number of threads.
constexpr long kBlock = 4096;

// The rounding mode of the calls of ours and the C library's functions (the
// reference is computed in round to nearest).
struct Mode {
  const char* name;
  int fe;
  mpfr_rnd_t mpfr;
};
const Mode kModes[] = {{"to nearest", FE_TONEAREST, MPFR_RNDN},
                       {"upward", FE_UPWARD, MPFR_RNDU},
                       {"downward", FE_DOWNWARD, MPFR_RNDD},
                       {"toward zero", FE_TOWARDZERO, MPFR_RNDZ}};

Result measure_block(const Function& f, const Set& set, const Mode& mode, long block, long n) {
  SplitMix64 rng((set.seed << 32) + static_cast<std::uint64_t>(block));
  Reference ref;
  mpc_t z, w;
  mpfr_t scratch;
  mpc_init2(z, 53);
  mpc_init2(w, kPrec);
  mpfr_init2(scratch, kPrec);
  Result res;
  for (long i = 0; i < n; ++i) {
    complex arg = set.draw(rng);
    if (f.hyperbolic) arg = complex(-arg.imag(), arg.real());
    ref.saturated = false;
    f.reference(ref, arg.real(), arg.imag());
    // (The saturated forms agree with MPC's in their rounding to a double
    // only.)
    if (block == 0 && i < kChecked && !ref.saturated) {
      mpc_set_d_d(z, arg.real(), arg.imag(), MPC_RNDNN);
      f.mpc(w, z, MPC_RNDNN);
      ++res.checked;
      if (!agree(ref.re, mpc_realref(w), scratch) || !agree(ref.im, mpc_imagref(w), scratch)) {
        if (res.disagreeing++ == 0) res.disagreeing_at = arg;
      }
    }
    std::fesetround(mode.fe);
    const complex ours = f.ours(arg);
    double libc[2];
    f.libc(arg.real(), arg.imag(), libc);
    std::fesetround(FE_TONEAREST);
    // Ours compute in round to nearest whatever the mode (their results do
    // not depend on it); the C library's in the mode.
    const Component c_ours[2] = {component_error(ours.real(), ref.re, MPFR_RNDN, scratch),
                                 component_error(ours.imag(), ref.im, MPFR_RNDN, scratch)};
    const Component c_libc[2] = {component_error(libc[0], ref.re, mode.mpfr, scratch),
                                 component_error(libc[1], ref.im, mode.mpfr, scratch)};
    res.ours.add(c_ours, arg);
    res.libc.add(c_libc, arg);
  }
  mpfr_clear(scratch);
  mpc_clear(w);
  mpc_clear(z);
  return res;
}

// Whether ours meets the target against the C library's figure in the same
// mode: ctan and ctanh at most its worst, the others its worst + 1/2.
bool within(const Function& f, double ours, double libc) {
  return ours <= (f.tangent ? libc : libc + 0.5);
}

}  // namespace

// Above this error in ulps a component is broken, whatever the targets say:
// over three times the worst found (4.80, tan's real part at the doubles
// nearest multiples of pi/2, 10^6 points per set, the own layer).
constexpr double kCeiling = 16.0;

namespace {

int report_mode(long count, bool strict_targets, const Mode& mode) {
  constexpr size_t kNumFunctions = sizeof kFunctions / sizeof kFunctions[0];
  constexpr size_t kNumSets = sizeof kSets / sizeof kSets[0];
  const long blocks = (count + kBlock - 1) / kBlock;
  const size_t tasks = kNumFunctions * kNumSets * static_cast<size_t>(blocks);
  std::vector<Result> results(tasks);
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t t; (t = next++) < tasks;) {
      const size_t block = t % static_cast<size_t>(blocks);
      const size_t row = t / static_cast<size_t>(blocks);
      const long n = std::min(kBlock, count - static_cast<long>(block) * kBlock);
      results[t] = measure_block(kFunctions[row / kNumSets], kSets[row % kNumSets], mode,
                                 static_cast<long>(block), n);
    }
    mpfr_free_cache();
  };
  std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
  for (auto& th : threads) th = std::thread(worker);
  for (auto& th : threads) th.join();

  std::printf(
      "Complex functions: error per component in ulps of that component, against a reference "
      "from MPFR at %d bits (checked against MPC), %ld points per set, tavrin over the %s layer "
      "beside the C library's functions on the same points, both called in the rounding mode %s "
      "(ours compute in round to nearest in every mode, the C library's in the mode). "
      "Non-finite: an infinity or NaN where the exact component rounds to a finite double, or a "
      "finite result where it rounds to an infinity (ours / the C library's). Target: ctan and "
      "ctanh at most the C library's worst, the others at most its worst + 0.5; none where the "
      "set follows the reduction of a layer that does not reduce every double (\"the "
      "layer's\").\n\n",
      static_cast<int>(kPrec), count, TAVRIN_LAYER, mode.name);
  std::printf(
      "| function | set | z | re: ours | re: libc | im: ours | im: libc | non-finite | target "
      "|\n|---|---|---|---|---|---|---|---|---|\n");
  std::vector<std::string> misses;
  bool broken = false;
  long checked = 0;
  for (size_t row = 0; row < kNumFunctions * kNumSets; ++row) {
    const Function& f = kFunctions[row / kNumSets];
    const Set& set = kSets[row % kNumSets];
    Result r;
    for (long b = 0; b < blocks; ++b) {
      const Result& part = results[row * static_cast<size_t>(blocks) + static_cast<size_t>(b)];
      r.ours.merge(part.ours);
      r.libc.merge(part.libc);
      if (part.disagreeing && !r.disagreeing) r.disagreeing_at = part.disagreeing_at;
      r.checked += part.checked;
      r.disagreeing += part.disagreeing;
    }
    checked += r.checked;
    if (r.disagreeing)
      misses.push_back(std::string(f.name) + ", " + set.name +
                       ": the reference differs from "
                       "MPC's at " +
                       std::to_string(r.disagreeing) + " points, the first " +
                       hex(r.disagreeing_at));
    bool met = r.ours.nonfinite == 0;
    if (r.ours.nonfinite || r.disagreeing) broken = true;
    for (int k = 0; k < 2; ++k) {
      if (r.ours.worst[k] > kCeiling && (kLayerReducesEveryDouble || !set.layer_reduction)) {
        broken = true;
      }
    }
    // Over a layer that does not reduce every double, the sets that follow
    // its reduction carry its faults: no target there.
    const bool targeted = kLayerReducesEveryDouble || !set.layer_reduction;
    for (int k = 0; k < 2 && targeted; ++k) {
      if (within(f, r.ours.worst[k], r.libc.worst[k])) continue;
      met = false;
      misses.push_back(std::string(f.name) + ", " + set.name + ", " + (k ? "imaginary" : "real") +
                       " part: " + std::to_string(r.ours.worst[k]) + " ulp at " +
                       hex(r.ours.worst_at[k]) + " (the C library's worst " +
                       std::to_string(r.libc.worst[k]) + ")");
    }
    if (r.ours.nonfinite)
      misses.push_back(std::string(f.name) + ", " + set.name + ": " +
                       std::to_string(r.ours.nonfinite) + " non-finite failures, the first at " +
                       hex(r.ours.nonfinite_at));
    std::printf("| %s | %s | %s | %.3f | %.3f | %.3f | %.3f | %ld / %ld | %s |\n", f.name, set.name,
                f.hyperbolic ? set.hyp : set.trig, r.ours.worst[0], r.libc.worst[0],
                r.ours.worst[1], r.libc.worst[1], r.ours.nonfinite, r.libc.nonfinite,
                !targeted ? "the layer's"
                : met     ? "met"
                          : "MISSED");
  }
  std::printf(
      "\nd, d': log-uniform in magnitude in [1e-16, 1e-2], either sign. The reference agrees "
      "with MPC's correctly rounded functions to 2^-200 relative on %ld of the points (the first "
      "%ld of each row) but where listed below.\n",
      checked, kChecked);
  if (misses.empty()) return 0;
  std::printf("\nTargets missed:\n\n");
  for (const std::string& m : misses) std::printf("- %s\n", m.c_str());
  return strict_targets || broken ? 1 : 0;
}

}  // namespace

int complex_report(long count, bool strict_targets, const char* mode) {
  int status = 0;
  bool known = false;
  for (const Mode& m : kModes) {
    if (std::strcmp(mode, "all") != 0 && std::strcmp(mode, m.name) != 0) continue;
    known = true;
    if (report_mode(count, strict_targets, m)) status = 1;
    std::printf("\n");
  }
  if (!known) std::fprintf(stderr, "unknown rounding mode: %s\n", mode);
  return known ? status : 2;
}
