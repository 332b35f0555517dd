// SPDX-License-Identifier: MIT
// Accuracy report: the error of each routine in ulp against MPFR at 256 bits,
// over random inputs per range (maximum, mean, and the worst input in
// hexadecimal), and the near-pole comparison of cos 2a + cosh 2b with _ctans
// against the exact denominator, as a table and as an SVG plot.
//
//   accuracy_report [--count N] [--svg FILE] [--cchsh]
//
// --cchsh: the _cchsh ranges only (the one routine that calls the
// math-library layer). TAVRIN_LAYER names the layer the program is linked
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
#include <string>
#include <vector>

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

struct Stats {
  double max_ulp = 0;
  double sum_ulp = 0;
  long n = 0;
  std::string worst;
};

void add(Stats& s, double err, const std::string& input) {
  s.sum_ulp += err;
  ++s.n;
  if (err > s.max_ulp || s.worst.empty()) {
    s.max_ulp = err;
    s.worst = input;
  }
}

std::string hex(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

// ---- the oracles --------------------------------------------------------

// x - k*pi for the multiple k that _redupi removed.
double redupi_error(double x) {
  const double r = _redupi(x);
  Big pi, k, exact;
  mpfr_const_pi(pi.v, MPFR_RNDN);
  mpfr_set_d(k.v, x, MPFR_RNDN);
  mpfr_sub_d(k.v, k.v, r, MPFR_RNDN);
  mpfr_div(k.v, k.v, pi.v, MPFR_RNDN);
  mpfr_round(k.v, k.v);
  mpfr_mul(exact.v, k.v, pi.v, MPFR_RNDN);
  mpfr_d_sub(exact.v, x, exact.v, MPFR_RNDN);
  return ulp_error(r, exact);
}

// cosh y - cos x with y = 2|b| and the reduced x = _redupi(2|a|).
double ctans_error(double a, double b) {
  const double x = _redupi(std::fabs(a + a));
  Big c, ch;
  mpfr_set_d(c.v, x, MPFR_RNDN);
  mpfr_cos(c.v, c.v, MPFR_RNDN);
  mpfr_set_d(ch.v, std::fabs(b + b), MPFR_RNDN);
  mpfr_cosh(ch.v, ch.v, MPFR_RNDN);
  mpfr_sub(ch.v, ch.v, c.v, MPFR_RNDN);
  return ulp_error(_ctans({a, b}), ch);
}

// The larger of the cosine's and the sine's errors.
double cchsh_error(double x) {
  double c, s;
  _cchsh(x, &c, &s);
  Big ec(x), es(x);
  mpfr_cosh(ec.v, ec.v, MPFR_RNDN);
  mpfr_sinh(es.v, es.v, MPFR_RNDN);
  return std::max(ulp_error(c, ec), ulp_error(s, es));
}

// ---- the ranges ---------------------------------------------------------

struct Range {
  const char* routine;
  const char* name;
  std::function<std::pair<double, std::string>(SplitMix64&)> sample;  // error, input
};

std::pair<double, std::string> redupi_in(SplitMix64& r, double lo, double hi) {
  double x = r.uniform(lo, hi);
  if (r.next() & 1) x = -x;
  return {redupi_error(x), hex(x)};
}

std::pair<double, std::string> ctans_in(double a, double b) {
  return {ctans_error(a, b), hex(a) + " + " + hex(b) + "i"};
}

std::pair<double, std::string> cchsh_in(SplitMix64& r, double lo, double hi, bool both_signs) {
  double x = r.uniform(lo, hi);
  if (both_signs && (r.next() & 1)) x = -x;
  return {cchsh_error(x), hex(x)};
}

const Range kRanges[] = {
    {"_redupi", "\\|x\\| <= 10", [](SplitMix64& r) { return redupi_in(r, 0, 10); }},
    {"_redupi", "\\|x\\| <= 2^26 pi", [](SplitMix64& r) { return redupi_in(r, 0, 0x1p26 * kPi); }},
    {"_redupi", "2^26 pi < \\|x\\| < (2^31 - 0.5) pi",
     [](SplitMix64& r) { return redupi_in(r, 0x1p26 * kPi, 2147483647.0 * kPi); }},
    {"_ctans", "near the pole (a - pi/2, b in 2^-52..2^-10)",
     [](SplitMix64& r) {
       const double d = r.log_uniform(-52, -10);
       const double b = std::fabs(r.log_uniform(-52, -10));
       return ctans_in(kPi / 2 + d, b);
     }},
    {"_ctans", "along X = Y (a = b < pi/4)",
     [](SplitMix64& r) {
       const double a = std::ldexp(r.uniform(0.5, 1), -static_cast<int>(r.next() % 40)) * 0.78;
       return ctans_in(a, a);
     }},
    {"_ctans", "unit square a, b in [0, 1]",
     [](SplitMix64& r) {
       const double a = r.uniform(0, 1);
       const double b = r.uniform(0, 1);
       return ctans_in(a, b);
     }},
    {"_ctans", "b up to 38 (a in [0, pi/2])",
     [](SplitMix64& r) {
       const double a = r.uniform(0, kPi / 2);
       const double b = r.uniform(0, 38);
       return ctans_in(a, b);
     }},
    {"_cchsh", "\\|x\\| <= 0.5", [](SplitMix64& r) { return cchsh_in(r, 0, 0.5, true); }},
    {"_cchsh", "0.5 < \\|x\\| <= 20", [](SplitMix64& r) { return cchsh_in(r, 0.5, 20, true); }},
    {"_cchsh", "20 < \\|x\\| <= 708", [](SplitMix64& r) { return cchsh_in(r, 20, 708, true); }},
    {"_cchsh", "overflow band 709.78 <= x <= 710.4758600739439",
     [](SplitMix64& r) { return cchsh_in(r, 709.78, kLastFinite, false); }},
    {"_cchsh", "subnormal band -710.4758600739439 <= x <= -708.4",
     [](SplitMix64& r) { return cchsh_in(r, -kLastFinite, -708.4, false); }},
};

Stats measure(const Range& range, long count, std::uint64_t seed) {
  SplitMix64 rng(seed);
  Stats s;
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

}  // namespace

int main(int argc, char** argv) {
  long count = 1000000;
  const char* svg = nullptr;
  bool cchsh_only = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
      count = std::atol(argv[++i]);
    } else if (!std::strcmp(argv[i], "--svg") && i + 1 < argc) {
      svg = argv[++i];
    } else if (!std::strcmp(argv[i], "--cchsh")) {
      cchsh_only = true;
    } else {
      std::fprintf(stderr, "usage: %s [--count N] [--svg FILE] [--cchsh]\n", argv[0]);
      return 2;
    }
  }

  // One thread per range; each draws from its own seeded generator (the
  // seed belongs to the range, so --cchsh draws the same inputs).
  std::vector<const Range*> ranges;
  std::vector<std::future<Stats>> jobs;
  std::uint64_t seed = 100;
  for (const Range& range : kRanges) {
    const std::uint64_t s = seed++;
    if (cchsh_only && std::strcmp(range.routine, "_cchsh") != 0) continue;
    ranges.push_back(&range);
    jobs.push_back(std::async(std::launch::async, [&range, count, s] {
      Stats st = measure(range, count, s);
      mpfr_free_cache();
      return st;
    }));
  }
  std::printf("Error in ulp against MPFR (%d bits), %ld random inputs per range, the %s layer.\n\n",
              static_cast<int>(kPrec), count, TAVRIN_LAYER);
  std::printf("| routine | range | max ulp | mean ulp | worst input |\n|---|---|---|---|---|\n");
  for (size_t i = 0; i < jobs.size(); ++i) {
    const Stats s = jobs[i].get();
    std::printf("| `%s` | %s | %.4f | %.3f | `%s` |\n", ranges[i]->routine, ranges[i]->name,
                s.max_ulp, s.sum_ulp / static_cast<double>(s.n), s.worst.c_str());
  }
  if (cchsh_only) return 0;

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
  if (svg) write_svg(svg, rows);
  mpfr_free_cache();
  return 0;
}
