// SPDX-License-Identifier: MIT
// Accuracy report: the error of each routine in ulp against MPFR at 256 bits,
// over random inputs per range (maximum, mean, and the worst input in
// hexadecimal), and the near-pole comparison of cos 2a + cosh 2b with _ctans
// against the exact denominator, as a table and as an SVG plot.
//
//   accuracy_report [--count N] [--svg FILE] [--cchsh]
//   accuracy_report [--count N] --complex [--strict-targets] [--round MODE|all]
//   accuracy_report --near-multiples | --check-near-multiples | --tan-boundaries
//
// --near-multiples: per binade, the doubles nearest a multiple of pi and
// _redupi's error there; --check-near-multiples: the tests' table of them
// against this search (exit status 1 where they differ).
// --cchsh: the _cchsh ranges only (the one routine that calls the
// math-library layer). --complex: the complex functions against MPC and the
// C library's (complex_report.cpp); the exit status says whether a result is
// broken (non-finite, or above the ceiling) and, with --strict-targets,
// whether the targets against the C library hold; --round calls both in
// that rounding mode ("upward", "downward", "toward zero"), or in each in
// turn ("all"). TAVRIN_LAYER names the layer the program is linked
// with, for the heading.
// ulp: the spacing of doubles in the binade of the exact value.
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "complex_report.h"
#include "support/near_multiples_of_pi.h"
#include "support/rng.h"
#include "tavrin_subr.h"

namespace {

constexpr mpfr_prec_t kPrec = 256;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kLastFinite = 710.4758600739439;

// An MPFR number that cleans up after itself.
struct Big {
  mpfr_t v;
  Big() { mpfr_init2(v, kPrec); }
  explicit Big(double x) : Big() { mpfr_set_d(v, x, MPFR_RNDN); }
  ~Big() { mpfr_clear(v); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
};

double ulp_error(double got, const Big& exact) {
  if (mpfr_nan_p(exact.v)) return std::isnan(got) ? 0.0 : INFINITY;
  if (std::isnan(got)) return INFINITY;
  if (mpfr_zero_p(exact.v)) return got == 0.0 ? 0.0 : INFINITY;
  if (std::isinf(got))
    return mpfr_inf_p(exact.v) && (got > 0) == (mpfr_sgn(exact.v) > 0) ? 0.0 : INFINITY;
  Big diff;
  mpfr_sub_d(diff.v, exact.v, got, MPFR_RNDN);
  mpfr_abs(diff.v, diff.v, MPFR_RNDN);
  // exact = m * 2^e with m in [0.5, 1): a double's ulp there is 2^(e - 53).
  const long e = std::max<long>(mpfr_get_exp(exact.v), -1021);
  mpfr_mul_2si(diff.v, diff.v, -(e - 53), MPFR_RNDN);
  return mpfr_get_d(diff.v, MPFR_RNDN);
}

// The error of one result: in ulp, and absolute (NaN where not measured).
struct Error {
  double ulp;
  double abs = NAN;
};

struct Stats {
  double max_ulp = 0;
  double sum_ulp = 0;
  double max_abs = NAN;
  long n = 0;
  std::string worst;
};

void add(Stats& s, Error err, const std::string& input) {
  s.sum_ulp += err.ulp;
  ++s.n;
  if (err.ulp > s.max_ulp || s.worst.empty()) {
    s.max_ulp = err.ulp;
    s.worst = input;
  }
  if (!std::isnan(err.abs))
    s.max_abs = std::isnan(s.max_abs) ? err.abs : std::max(s.max_abs, err.abs);
}

std::string hex(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

// ---- the oracles --------------------------------------------------------

// exact = x - k*pi for the multiple k that _redupi(x) = r removed.
void minus_removed_multiple(Big& exact, double x, double r) {
  Big pi, k;
  mpfr_const_pi(pi.v, MPFR_RNDN);
  mpfr_set_d(k.v, x, MPFR_RNDN);
  mpfr_sub_d(k.v, k.v, r, MPFR_RNDN);
  mpfr_div(k.v, k.v, pi.v, MPFR_RNDN);
  mpfr_round(k.v, k.v);
  mpfr_mul(exact.v, k.v, pi.v, MPFR_RNDN);
  mpfr_d_sub(exact.v, x, exact.v, MPFR_RNDN);
}

// x - k*pi for the multiple k that _redupi removed: ulp and absolute.
Error redupi_error(double x) {
  const double r = _redupi(x);
  Big exact, diff;
  minus_removed_multiple(exact, x, r);
  mpfr_sub_d(diff.v, exact.v, r, MPFR_RNDN);
  return {ulp_error(r, exact), std::fabs(mpfr_get_d(diff.v, MPFR_RNDN))};
}

// cosh y - cos x with y = 2|b| and the reduced x = _redupi(2|a|).
Error ctans_error(double a, double b) {
  const double x = _redupi(std::fabs(a + a));
  Big c, ch;
  mpfr_set_d(c.v, x, MPFR_RNDN);
  mpfr_cos(c.v, c.v, MPFR_RNDN);
  mpfr_set_d(ch.v, std::fabs(b + b), MPFR_RNDN);
  mpfr_cosh(ch.v, ch.v, MPFR_RNDN);
  mpfr_sub(ch.v, ch.v, c.v, MPFR_RNDN);
  return {ulp_error(_ctans({a, b}), ch)};
}

// The larger of the cosine's and the sine's errors.
Error cchsh_error(double x) {
  double c, s;
  _cchsh(x, &c, &s);
  Big ec(x), es(x);
  mpfr_cosh(ec.v, ec.v, MPFR_RNDN);
  mpfr_sinh(es.v, es.v, MPFR_RNDN);
  return {std::max(ulp_error(c, ec), ulp_error(s, es))};
}

// ---- the doubles nearest multiples of pi -------------------------------

// A double of the binade [2^e, 2^(e+1)) is x = m * 2^(e-52) with m an integer
// in [2^52, 2^53), and x - k*pi = (m*alpha - k) * pi*2^(e-52) with
// alpha = 2^(e-52)/pi: x is close to a multiple of pi where m*alpha is close
// to an integer.
struct NearMultiple {
  double x = 0;
  double distance = INFINITY;  // |m*alpha - k|
  long k = 0;
};

// m*alpha minus its nearest integer k, and k.
std::pair<double, long> off_integer(const Big& alpha, long m) {
  Big t, k;
  mpfr_mul_si(t.v, alpha.v, m, MPFR_RNDN);
  mpfr_round(k.v, t.v);
  mpfr_sub(t.v, t.v, k.v, MPFR_RNDN);
  return {mpfr_get_d(t.v, MPFR_RNDN), mpfr_get_si(k.v, MPFR_RNDN)};
}

// The doubles with m in [m_lo, m_hi] nearest a multiple of pi (the nearest of
// all, and the nearest an odd multiple; x = 0 where there is none), from the continued fraction of
// alpha. Every m is a*q + b*r for two consecutive convergent denominators
// r < q <= m_hi, and m*alpha - (a*p + b*s) = a*d + b*e with d, e the two
// convergents' signed errors (|d| < |e| < 1/q). Any m within 2|e| of an
// integer has |b| <= 3, and for a fixed b the error is linear in a: so the
// candidates are, for the last few pairs, each b in [-3, 3] and a at both ends
// of its range and beside the zero of a*d + b*e.
std::pair<NearMultiple, NearMultiple> nearest_multiples(int e, long m_lo, long m_hi) {
  Big alpha, pi, y;
  mpfr_const_pi(pi.v, MPFR_RNDN);
  mpfr_set_ui_2exp(alpha.v, 1, e - 52, MPFR_RNDN);
  mpfr_div(alpha.v, alpha.v, pi.v, MPFR_RNDN);
  // Convergents p/q of alpha with q <= m_hi.
  std::vector<long> q{1, 0}, p{0, 1};
  mpfr_set(y.v, alpha.v, MPFR_RNDN);
  for (;;) {
    Big a;
    mpfr_floor(a.v, y.v);
    const long an = mpfr_get_si(a.v, MPFR_RNDN);
    if (an > 0 && q.back() > (m_hi - q[q.size() - 2]) / an) break;
    q.push_back(an * q.back() + q[q.size() - 2]);
    p.push_back(an * p.back() + p[p.size() - 2]);
    mpfr_sub(y.v, y.v, a.v, MPFR_RNDN);
    if (mpfr_zero_p(y.v)) break;
    mpfr_ui_div(y.v, 1, y.v, MPFR_RNDN);
  }
  // Only a double nearest its multiple of pi counts: |m*alpha - k| < 1/(2*pi).
  NearMultiple none;
  none.distance = 0.5 / kPi;
  NearMultiple best = none, best_odd = none;
  auto consider = [&](long m) {
    if (m < m_lo || m > m_hi) return;
    const auto [off, k] = off_integer(alpha, m);
    NearMultiple c{std::ldexp(static_cast<double>(m), e - 52), std::fabs(off), k};
    if (c.distance < best.distance) best = c;
    if ((k & 1) && c.distance < best_odd.distance) best_odd = c;
  };
  const size_t n = q.size() - 1;
  for (size_t i = std::max<size_t>(n, 6) - 4; i <= n; ++i) {
    const long qi = q[i], ri = q[i - 1];
    const double d = off_integer(alpha, qi).first;
    const double err = off_integer(alpha, ri).first;
    for (long b = -3; b <= 3; ++b) {
      // a*qi + b*ri in [m_lo, m_hi]
      const long a_lo = (m_lo - b * ri + qi - 1) / qi;
      const long a_hi = (m_hi - b * ri) / qi;
      if (a_lo > a_hi) continue;
      const double zero = d != 0 ? -static_cast<double>(b) * err / d : 0.0;
      const long a_zero =
          static_cast<long>(std::clamp(zero, static_cast<double>(a_lo), static_cast<double>(a_hi)));
      for (long a : {a_lo, a_lo + 1, a_hi - 1, a_hi, a_zero - 1, a_zero, a_zero + 1, a_zero + 2})
        consider(a * qi + b * ri);
    }
  }
  return {best, best_odd};
}

// The binade's doubles in [lo, hi] nearest a multiple of pi.
std::pair<NearMultiple, NearMultiple> nearest_in(int e, double lo, double hi) {
  const long m_lo = static_cast<long>(std::ldexp(std::max(lo, std::ldexp(1.0, e)), 52 - e));
  const long m_hi = static_cast<long>(
      std::ldexp(std::min(hi, std::ldexp(1.0, e + 1) - std::ldexp(1.0, e - 52)), 52 - e));
  return nearest_multiples(e, m_lo, m_hi);
}

// ---- the ranges ---------------------------------------------------------

struct Range {
  const char* routine;
  const char* name;
  std::uint64_t seed;  // each row its own, so that a new row leaves the others' figures
  std::function<std::pair<Error, std::string>(SplitMix64&)> sample;  // error, input
  std::function<std::vector<double>()> fixed = nullptr;  // these inputs in place of samples
};

std::pair<Error, std::string> redupi_in(SplitMix64& r, double lo, double hi) {
  double x = r.uniform(lo, hi);
  if (r.next() & 1) x = -x;
  return {redupi_error(x), hex(x)};
}

std::pair<Error, std::string> ctans_in(double a, double b) {
  return {ctans_error(a, b), hex(a) + " + " + hex(b) + "i"};
}

std::pair<Error, std::string> cchsh_in(SplitMix64& r, double lo, double hi, bool both_signs) {
  double x = r.uniform(lo, hi);
  if (both_signs && (r.next() & 1)) x = -x;
  return {cchsh_error(x), hex(x)};
}

constexpr double kTwo26Pi = 0x1p26 * kPi;
constexpr double kSaturation = 2147483647.0 * kPi;

// The doubles nearest a multiple of pi in each binade from 2 to hi (the
// nearest of all and the nearest an odd multiple), both signs.
std::vector<double> nearest_multiples_up_to(double lo, double hi) {
  std::vector<double> v;
  for (int e = 1; std::ldexp(1.0, e) < hi; ++e) {
    if (std::ldexp(1.0, e + 1) <= lo) continue;
    const auto [best, best_odd] = nearest_in(e, lo, hi);
    for (double x : {best.x, best_odd.x}) {
      if (x == 0) continue;
      v.push_back(x);
      v.push_back(-x);
    }
  }
  return v;
}

// The double nearest k*pi for a random k in [1, 2^26].
std::pair<Error, std::string> nearest_k_pi(SplitMix64& r) {
  Big t;
  mpfr_const_pi(t.v, MPFR_RNDN);
  mpfr_mul_ui(t.v, t.v, 1 + r.next() % (1u << 26), MPFR_RNDN);
  double x = mpfr_get_d(t.v, MPFR_RNDN);
  if (r.next() & 1) x = -x;
  return {redupi_error(x), hex(x)};
}

const Range kRanges[] = {
    {"_redupi", "\\|x\\| <= 10", 100, [](SplitMix64& r) { return redupi_in(r, 0, 10); }},
    {"_redupi", "\\|x\\| <= 2^26 pi", 101, [](SplitMix64& r) { return redupi_in(r, 0, kTwo26Pi); }},
    {"_redupi", "the double nearest k pi, k random in [1, 2^26]", 112, nearest_k_pi},
    {"_redupi", "nearest multiples of pi, each binade from 2 to 2^26 pi", 113, nullptr,
     [] { return nearest_multiples_up_to(2, kTwo26Pi); }},
    {"_redupi", "2^26 pi < \\|x\\| < (2^31 - 0.5) pi", 102,
     [](SplitMix64& r) { return redupi_in(r, kTwo26Pi, kSaturation); }},
    {"_redupi", "nearest multiples of pi, each binade from 2^26 pi to (2^31 - 0.5) pi", 114,
     nullptr, [] { return nearest_multiples_up_to(kTwo26Pi, kSaturation); }},
    {"_ctans", "near the pole (a - pi/2, b in 2^-52..2^-10)", 103,
     [](SplitMix64& r) {
       const double d = r.log_uniform(-52, -10);
       const double b = std::fabs(r.log_uniform(-52, -10));
       return ctans_in(kPi / 2 + d, b);
     }},
    {"_ctans", "along X = Y (a = b < pi/4)", 104,
     [](SplitMix64& r) {
       const double a = std::ldexp(r.uniform(0.5, 1), -static_cast<int>(r.next() % 40)) * 0.78;
       return ctans_in(a, a);
     }},
    {"_ctans", "unit square a, b in [0, 1]", 105,
     [](SplitMix64& r) {
       const double a = r.uniform(0, 1);
       const double b = r.uniform(0, 1);
       return ctans_in(a, b);
     }},
    {"_ctans", "b up to 38 (a in [0, pi/2])", 106,
     [](SplitMix64& r) {
       const double a = r.uniform(0, kPi / 2);
       const double b = r.uniform(0, 38);
       return ctans_in(a, b);
     }},
    {"_cchsh", "\\|x\\| <= 0.5", 107, [](SplitMix64& r) { return cchsh_in(r, 0, 0.5, true); }},
    {"_cchsh", "0.5 < \\|x\\| <= 20", 108,
     [](SplitMix64& r) { return cchsh_in(r, 0.5, 20, true); }},
    {"_cchsh", "20 < \\|x\\| <= 708", 109,
     [](SplitMix64& r) { return cchsh_in(r, 20, 708, true); }},
    {"_cchsh", "overflow band 709.78 <= x <= 710.4758600739439", 110,
     [](SplitMix64& r) { return cchsh_in(r, 709.78, kLastFinite, false); }},
    {"_cchsh", "subnormal band -710.4758600739439 <= x <= -708.4", 111,
     [](SplitMix64& r) { return cchsh_in(r, -kLastFinite, -708.4, false); }},
};

Stats measure(const Range& range, long count, std::uint64_t seed) {
  SplitMix64 rng(seed);
  Stats s;
  if (range.fixed) {
    for (double x : range.fixed()) add(s, redupi_error(x), hex(x));
    return s;
  }
  for (long i = 0; i < count; ++i) {
    const auto [err, input] = range.sample(rng);
    add(s, err, input);
  }
  return s;
}

// ---- near the pole ------------------------------------------------------

struct PoleRow {
  double distance;
  double direct_rel;  // worst relative error of cos 2a + cosh 2b
  double ctans_rel;   // worst relative error of _ctans
};

// a + ib at distance d from pi/2 in random directions, against the exact
// cos 2a + cosh 2b of the same doubles a and b.
PoleRow pole_row(double d, int samples) {
  SplitMix64 rng(static_cast<std::uint64_t>(-std::log10(d) * 1000));
  PoleRow row{d, 0, 0};
  for (int i = 0; i < samples; ++i) {
    const double theta = rng.uniform(-1.5, 1.5);
    const double a = kPi / 2 + d * std::cos(theta);
    const double b = std::fabs(d * std::sin(theta));
    Big exact(a + a), ch(b + b);
    mpfr_cos(exact.v, exact.v, MPFR_RNDN);
    mpfr_cosh(ch.v, ch.v, MPFR_RNDN);
    mpfr_add(exact.v, exact.v, ch.v, MPFR_RNDN);
    auto rel = [&](double got) {
      Big diff;
      mpfr_sub_d(diff.v, exact.v, got, MPFR_RNDN);
      mpfr_div(diff.v, diff.v, exact.v, MPFR_RNDN);
      return std::fabs(mpfr_get_d(diff.v, MPFR_RNDN));
    };
    row.direct_rel = std::max(row.direct_rel, rel(std::cos(a + a) + std::cosh(b + b)));
    row.ctans_rel = std::max(row.ctans_rel, rel(_ctans({a, b})));
  }
  return row;
}

void write_svg(const char* path, const std::vector<PoleRow>& rows) {
  FILE* f = std::fopen(path, "w");
  if (!f) {
    std::perror(path);
    std::exit(1);
  }
  const double w = 640, h = 400, left = 70, right = 20, top = 30, bottom = 50;
  const double x_lo = -16, x_hi = -2, y_lo = -18, y_hi = 1;
  auto px = [&](double lg) { return left + (lg - x_lo) / (x_hi - x_lo) * (w - left - right); };
  auto py = [&](double lg) {
    lg = std::clamp(lg, y_lo, y_hi);
    return top + (y_hi - lg) / (y_hi - y_lo) * (h - top - bottom);
  };
  auto lg_err = [](double e) { return e > 0 ? std::log10(e) : -18.0; };
  std::fprintf(f,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
               "font-family=\"sans-serif\" font-size=\"12\">\n"
               "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
               "<text x=\"%g\" y=\"18\" text-anchor=\"middle\" font-size=\"14\">"
               "Relative error of the tangent's denominator near its pole at pi/2</text>\n",
               w, h, w / 2);
  for (int lg = static_cast<int>(x_lo); lg <= x_hi; lg += 2) {
    std::fprintf(f,
                 "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n"
                 "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">1e%d</text>\n",
                 px(lg), top, px(lg), h - bottom, px(lg), h - bottom + 16, lg);
  }
  for (int lg = static_cast<int>(y_lo); lg <= y_hi; lg += 3) {
    std::fprintf(f,
                 "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n"
                 "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">1e%d</text>\n",
                 left, py(lg), w - right, py(lg), left - 6, py(lg) + 4, lg);
  }
  std::fprintf(f,
               "<text x=\"%g\" y=\"%g\" text-anchor=\"middle\">distance from the pole</text>\n"
               "<text x=\"16\" y=\"%g\" text-anchor=\"middle\" transform=\"rotate(-90 16 %g)\">"
               "worst relative error</text>\n",
               (left + w - right) / 2, h - 12, (top + h - bottom) / 2, (top + h - bottom) / 2);
  const char* colours[] = {"#c0392b", "#2471a3"};
  const char* labels[] = {"cos 2a + cosh 2b", "_ctans(a + ib)"};
  for (int series = 0; series < 2; ++series) {
    std::fprintf(f, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2\" points=\"",
                 colours[series]);
    for (const PoleRow& r : rows) {
      std::fprintf(f, "%.1f,%.1f ", px(std::log10(r.distance)),
                   py(lg_err(series ? r.ctans_rel : r.direct_rel)));
    }
    std::fprintf(f, "\"/>\n");
    for (const PoleRow& r : rows) {
      std::fprintf(f, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n",
                   px(std::log10(r.distance)), py(lg_err(series ? r.ctans_rel : r.direct_rel)),
                   colours[series]);
    }
    std::fprintf(f,
                 "<rect x=\"%g\" y=\"%g\" width=\"14\" height=\"3\" fill=\"%s\"/>"
                 "<text x=\"%g\" y=\"%g\">%s</text>\n",
                 w - right - 170, top + 12 + 18.0 * series, colours[series], w - right - 150,
                 top + 16 + 18.0 * series, labels[series]);
  }
  std::fprintf(f, "</svg>\n");
  std::fclose(f);
}

// Per binade from 2 to the saturation, the double nearest a multiple of pi and
// the double nearest an odd multiple, once where they are the same double.
std::vector<std::pair<int, NearMultiple>> nearest_multiples_by_binade() {
  std::vector<std::pair<int, NearMultiple>> v;
  for (int e = 1; std::ldexp(1.0, e) < kSaturation; ++e) {
    const auto [best, best_odd] = nearest_in(e, 2, kSaturation);
    if (best.x != 0) v.push_back({e, best});
    if (best_odd.x != 0 && best_odd.x != best.x) v.push_back({e, best_odd});
  }
  return v;
}

// Per binade, the doubles nearest a multiple of pi and _redupi's error there.
void print_nearest_multiples() {
  std::printf(
      "| binade | x | multiple | \\|x - k pi\\| | `_redupi` ulp | abs error |\n"
      "|---|---|---|---|---|---|\n");
  for (const auto& [e, c] : nearest_multiples_by_binade()) {
    const Error err = redupi_error(c.x);
    std::printf("| 2^%d | `%a` | %ld | %.3e | %.4g | %.2e |\n", e, c.x, c.k, c.distance * kPi,
                err.ulp, err.abs);
  }
}

// The tests' table of these doubles (tests/support/near_multiples_of_pi.h)
// against the search: the same doubles with the same multiples, in order.
int check_near_multiples_table() {
  const auto found = nearest_multiples_by_binade();
  const size_t kept = std::size(kNearMultiplesOfPi);
  int mismatches = 0;
  for (size_t i = 0; i < std::max(found.size(), kept); ++i) {
    const bool have_found = i < found.size(), have_kept = i < kept;
    if (have_found && have_kept && found[i].second.x == kNearMultiplesOfPi[i].x &&
        static_cast<double>(found[i].second.k) == kNearMultiplesOfPi[i].k)
      continue;
    ++mismatches;
    std::printf("entry %zu: the search gives ", i);
    if (have_found)
      std::printf("{%a, %ld} (2^%d)", found[i].second.x, found[i].second.k, found[i].first);
    else
      std::printf("nothing");
    std::printf(", near_multiples_of_pi.h has ");
    if (have_kept)
      std::printf("{%a, %.17g}\n", kNearMultiplesOfPi[i].x, kNearMultiplesOfPi[i].k);
    else
      std::printf("nothing\n");
  }
  std::printf("near_multiples_of_pi.h: %zu entries, %d differ from the search\n", kept, mismatches);
  return mismatches == 0 ? 0 : 1;
}

// The relative error of _ctans(a + ib) against the exact cosh 2b - cos(2|a| - k pi)
// for the multiple k that the reduction removed: the series' error and the
// reduction's together.
double ctans_relative_with_reduction(double a, double b) {
  const double t = std::fabs(a + a);
  Big x, ch;
  minus_removed_multiple(x, t, _redupi(t));
  mpfr_cos(x.v, x.v, MPFR_RNDN);
  mpfr_set_d(ch.v, std::fabs(b + b), MPFR_RNDN);
  mpfr_cosh(ch.v, ch.v, MPFR_RNDN);
  mpfr_sub(ch.v, ch.v, x.v, MPFR_RNDN);
  Big diff;
  mpfr_sub_d(diff.v, ch.v, _ctans({a, b}), MPFR_RNDN);
  mpfr_div(diff.v, diff.v, ch.v, MPFR_RNDN);
  return std::fabs(mpfr_get_d(diff.v, MPFR_RNDN));
}

// Far from the origin, with a random and b in [0, 1]: the worst relative error
// with the reduction's error included.
void print_far_from_origin(int samples) {
  std::printf(
      "\n`_ctans` far from the origin, against the exact cosh 2b - cos(2|a| - k pi), b in [0, 1], "
      "%d points per range.\n\n| \\|a\\| | worst relative error | at |\n|---|---|---|\n",
      samples);
  const struct {
    const char* name;
    double lo, hi;
  } ranges[] = {{"1 to 2^25 pi", 1, kTwo26Pi / 2},
                {"2^25 pi to 1e9", kTwo26Pi / 2, 1e9},
                {"1e9 to (2^31 - 0.5) pi / 2", 1e9, kSaturation / 2}};
  SplitMix64 rng(115);
  for (const auto& range : ranges) {
    double worst = 0;
    std::string at;
    for (int i = 0; i < samples; ++i) {
      const double a = rng.uniform(range.lo, range.hi);
      const double b = rng.uniform(0, 1);
      const double rel = ctans_relative_with_reduction(a, b);
      if (rel >= worst) {
        worst = rel;
        at = hex(a) + " + " + hex(b) + "i";
      }
    }
    std::printf("| %s | %.2e | `%s` |\n", range.name, worst, at.c_str());
  }
}

// _ctans at poles of tan far from the origin: a = x/2 + 0i with x the double
// nearest an odd multiple of pi in a binade, against the exact cos 2a + cosh 0.
// There _ctans is X/2 with X = r*r: it carries twice the reduction's relative
// error.
void print_far_poles() {
  std::printf(
      "\n`_ctans` at poles of tan far from the origin: a + 0i, 2a the double nearest an odd "
      "multiple of pi in its binade, against the exact cos 2a + 1.\n\n"
      "| a | 2a - k pi | `_redupi`(2a) relative error | `_ctans` relative error |\n"
      "|---|---|---|---|\n");
  for (int e = 16; e <= 32; e += 2) {
    const NearMultiple pole = nearest_in(e, 2, kSaturation).second;
    const double a = pole.x / 2;
    Big exact(pole.x), diff;
    mpfr_cos(exact.v, exact.v, MPFR_RNDN);
    mpfr_add_ui(exact.v, exact.v, 1, MPFR_RNDN);
    mpfr_sub_d(diff.v, exact.v, _ctans({a, 0.0}), MPFR_RNDN);
    mpfr_div(diff.v, diff.v, exact.v, MPFR_RNDN);
    Big reduced;
    mpfr_const_pi(reduced.v, MPFR_RNDN);
    mpfr_mul_si(reduced.v, reduced.v, pole.k, MPFR_RNDN);
    mpfr_d_sub(reduced.v, pole.x, reduced.v, MPFR_RNDN);
    const double r = mpfr_get_d(reduced.v, MPFR_RNDN);
    mpfr_sub_d(reduced.v, reduced.v, _redupi(pole.x), MPFR_RNDN);
    std::printf("| `%a` | %.3e | %.2e | %.2e |\n", a, r,
                std::fabs(mpfr_get_d(reduced.v, MPFR_RNDN) / r),
                std::fabs(mpfr_get_d(diff.v, MPFR_RNDN)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  long count = 1000000;
  const char* svg = nullptr;
  bool cchsh_only = false;
  bool complex_functions = false;
  bool strict_targets = false;
  const char* round = "to nearest";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
      count = std::atol(argv[++i]);
    } else if (!std::strcmp(argv[i], "--near-multiples")) {
      print_nearest_multiples();
      return 0;
    } else if (!std::strcmp(argv[i], "--tan-boundaries")) {
      return print_tan_boundaries();
    } else if (!std::strcmp(argv[i], "--check-near-multiples")) {
      return check_near_multiples_table();
    } else if (!std::strcmp(argv[i], "--svg") && i + 1 < argc) {
      svg = argv[++i];
    } else if (!std::strcmp(argv[i], "--cchsh")) {
      cchsh_only = true;
    } else if (!std::strcmp(argv[i], "--complex")) {
      complex_functions = true;
    } else if (!std::strcmp(argv[i], "--strict-targets")) {
      strict_targets = true;
    } else if (!std::strcmp(argv[i], "--round") && i + 1 < argc) {
      round = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: %s [--count N] [--svg FILE] [--cchsh] | [--count N] --complex "
                   "[--strict-targets] [--round MODE|all] | "
                   "--near-multiples | --check-near-multiples | --tan-boundaries\n",
                   argv[0]);
      return 2;
    }
  }
  if (complex_functions) return complex_report(count, strict_targets, round);

  // One thread per range; each draws from its own seeded generator (the
  // seed belongs to the range, so --cchsh draws the same inputs).
  std::vector<const Range*> ranges;
  std::vector<std::future<Stats>> jobs;
  for (const Range& range : kRanges) {
    if (cchsh_only && std::strcmp(range.routine, "_cchsh") != 0) continue;
    ranges.push_back(&range);
    jobs.push_back(std::async(std::launch::async, [&range, count] {
      Stats st = measure(range, count, range.seed);
      mpfr_free_cache();
      return st;
    }));
  }
  std::printf("Error in ulp against MPFR (%d bits), %ld random inputs per range, the %s layer.\n\n",
              static_cast<int>(kPrec), count, TAVRIN_LAYER);
  std::vector<Stats> stats;
  for (auto& job : jobs) stats.push_back(job.get());
  std::printf("| routine | range | max ulp | mean ulp | worst input |\n|---|---|---|---|---|\n");
  for (size_t i = 0; i < stats.size(); ++i) {
    const Stats& s = stats[i];
    if (std::isnan(s.max_abs))
      std::printf("| `%s` | %s | %.4f | %.3f | `%s` |\n", ranges[i]->routine, ranges[i]->name,
                  s.max_ulp, s.sum_ulp / static_cast<double>(s.n), s.worst.c_str());
  }
  if (cchsh_only) return 0;
  std::printf(
      "\n`_redupi` against x - k pi, in ulp and absolute:\n\n"
      "| range | max ulp | mean ulp | max abs error | worst input |\n|---|---|---|---|---|\n");
  for (size_t i = 0; i < stats.size(); ++i) {
    const Stats& s = stats[i];
    if (!std::isnan(s.max_abs))
      std::printf(s.max_ulp < 1e4 ? "| %s | %.4f | %.3f | %.2e | `%s` |\n"
                                  : "| %s | %.3e | %.3e | %.2e | `%s` |\n",
                  ranges[i]->name, s.max_ulp, s.sum_ulp / static_cast<double>(s.n), s.max_abs,
                  s.worst.c_str());
  }

  const int samples = static_cast<int>(std::clamp(count / 100, 100L, 10000L));
  std::vector<PoleRow> rows;
  for (int e = -2; e >= -16; --e) rows.push_back(pole_row(std::pow(10.0, e), samples));
  std::printf(
      "\nNear the pole at pi/2: worst relative error against the exact cos 2a + cosh 2b, "
      "%d points at each distance.\n\n| distance | cos 2a + cosh 2b | `_ctans` |\n|---|---|---|\n",
      samples);
  for (const PoleRow& r : rows)
    std::printf("| 1e%d | %.2e | %.2e |\n", static_cast<int>(std::lround(std::log10(r.distance))),
                r.direct_rel, r.ctans_rel);
  print_far_poles();
  print_far_from_origin(samples);
  if (svg) write_svg(svg, rows);
  mpfr_free_cache();
  return 0;
}
