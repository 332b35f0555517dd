// SPDX-License-Identifier: MIT
// Reproducibility digest: runs each routine over a fixed, deterministic set
// of 2^20 inputs (special values, the boundaries that matter, and random bit
// patterns) and prints a digest of all result bits, NaNs folded into one.
// Every compiler, optimisation level, consumer flag set and target must print
// the same digest, and the batch entry points must give the scalar digest over
// the same inputs; `repro_digest --check FILE` compares with a recorded one.
// cis, whose results are the layer's sincos, has a line over each layer that
// the complex functions have (over the doubles of _redupi's inputs).
// `repro_digest --rounding-modes` runs _ctans over its inputs in each of the
// four rounding modes and prints each digest: the series loop ends in every
// mode (the digests differ, as they must).
//
// _cchsh's results depend on the math-library layer it calls. Its digest is
// taken with a stand-in layer of fixed IEEE arithmetic (the same on every
// target, so _cchsh's own arithmetic is checked everywhere), with SLEEF's
// deterministic functions where the build has them, and with the C library's
// exp, cosh and sinh, together with a digest of the values those returned.
// The last is compared only where the C library's values are the recorded
// ones (they differ between C libraries, and glibc's exp on x86-64 takes
// another code path on a CPU without FMA).
//
// Inputs are made from integer bit patterns, nextafter steps and single
// rounded operations, so the generator itself is the same on every build.
#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "mathlib.h"
#include "repro/digest_layer.h"
#include "support/digest_inputs.h"
#include "tavrin_complex.h"
#include "tavrin_subr.h"

namespace {

using namespace digest_inputs;

std::uint64_t bits(double x) {
  if (std::isnan(x)) return 0x7FF8000000000000u;  // any NaN matches any NaN
  std::uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

// FNV-1a over 64-bit words.
struct Digest {
  std::uint64_t h = 0xCBF29CE484222325u;
  long count = 0;
  void add(double x) { add_word(bits(x)); }
  void add_word(std::uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 0x100000001B3u;
  }
  // Folds another digest in: its hash and its count.
  void combine(const Digest& other) {
    add_word(other.h);
    count += other.count;
  }
};

// The digest of one routine's results, one or two per input.
Digest digest_of(const std::vector<double>& first, const std::vector<double>* second = nullptr) {
  Digest d;
  for (size_t i = 0; i < first.size(); ++i) {
    d.add(first[i]);
    if (second) d.add((*second)[i]);
    ++d.count;
  }
  return d;
}

// Every value the C library's exp, cosh and sinh return to _cchsh.
Digest g_c_library;
void observe_c_library(double v) {
  g_c_library.add(v);
  ++g_c_library.count;
}

// The inputs, made once.
struct Inputs {
  std::vector<double> x = redupi_inputs();
  std::vector<std::complex<double>> z = ctans_inputs();
  std::vector<double> y = cchsh_inputs();
  std::vector<std::complex<double>> w = complex_inputs();
};

// The complex functions, each over the complex inputs with the layer as it
// is set: one digest of both parts per function, and its batch form's.
struct ComplexFunction {
  const char* name;
  std::complex<double> (*f)(std::complex<double>);
  void (*batch)(size_t, const std::complex<double>*, std::complex<double>*);
};
constexpr ComplexFunction kComplexFunctions[] = {
    {"ctan", tavrin_ctan, tavrin_ctan_n}, {"ctanh", tavrin_ctanh, tavrin_ctanh_n},
    {"ccos", tavrin_ccos, tavrin_ccos_n}, {"ccosh", tavrin_ccosh, tavrin_ccosh_n},
    {"csin", tavrin_csin, tavrin_csin_n}, {"csinh", tavrin_csinh, tavrin_csinh_n},
    {"cexp", tavrin_cexp, tavrin_cexp_n},
};

// The own layer's values over the doubles of the inputs: _exp, _cosh,
// _sinh, _sin and _cos of each.
Digest own_layer_values(const Inputs& in) {
  digest_layer::use(digest_layer::Source::own);
  Digest d;
  for (const std::vector<double>* v : {&in.x, &in.y}) {
    for (const double x : *v) {
      for (const double r : {_exp(x), _cosh(x), _sinh(x), _sin(x), _cos(x)}) d.add(r);
      ++d.count;
    }
  }
  digest_layer::use(digest_layer::Source::fixed);
  return d;
}

// The own layer's logarithms: _log of |x| and _log1p of x for the doubles
// of the inputs.
Digest own_log_values(const Inputs& in) {
  digest_layer::use(digest_layer::Source::own);
  Digest d;
  for (const std::vector<double>* v : {&in.x, &in.y}) {
    for (const double x : *v) {
      d.add(_log(std::fabs(x)));
      d.add(_log1p(x));
      ++d.count;
    }
  }
  digest_layer::use(digest_layer::Source::fixed);
  return d;
}

// The own layer's arctangents: _atan of the doubles of the inputs, _atan2 of
// the parts of the complex ones (Im, Re).
Digest own_atan_values(const Inputs& in) {
  digest_layer::use(digest_layer::Source::own);
  Digest d;
  for (const std::vector<double>* v : {&in.x, &in.y}) {
    for (const double x : *v) {
      d.add(_atan(x));
      ++d.count;
    }
  }
  for (const std::complex<double>& w : in.w) {
    d.add(_atan2(w.imag(), w.real()));
    ++d.count;
  }
  digest_layer::use(digest_layer::Source::fixed);
  return d;
}

// tavrin_carg over the own layer, and its array form's.
std::pair<Digest, Digest> carg_both(const Inputs& in) {
  digest_layer::use(digest_layer::Source::own);
  std::vector<double> one(in.w.size()), many(in.w.size());
  for (size_t i = 0; i < in.w.size(); ++i) one[i] = tavrin_carg(in.w[i]);
  tavrin_carg_n(in.w.size(), in.w.data(), many.data());
  digest_layer::use(digest_layer::Source::fixed);
  return {digest_of(one), digest_of(many)};
}

std::pair<Digest, Digest> complex_both(const Inputs& in, const ComplexFunction& cf) {
  std::vector<double> re(in.w.size()), im(in.w.size());
  for (size_t i = 0; i < in.w.size(); ++i) {
    const std::complex<double> r = cf.f(in.w[i]);
    re[i] = r.real();
    im[i] = r.imag();
  }
  const Digest scalar = digest_of(re, &im);
  std::vector<std::complex<double>> w(in.w.size());
  cf.batch(in.w.size(), in.w.data(), w.data());
  for (size_t i = 0; i < w.size(); ++i) {
    re[i] = w[i].real();
    im[i] = w[i].imag();
  }
  return {scalar, digest_of(re, &im)};
}

// cis over the doubles of _redupi's inputs (near multiples of pi/2 among
// them) with the layer as it is set, and its array form's.
// tavrin_cpow over the pairs (w[i], w[n - 1 - i]) of the complex inputs,
// and its array form's.
std::pair<Digest, Digest> cpow_both(const Inputs& in) {
  const size_t n = in.w.size();
  std::vector<std::complex<double>> e(in.w.rbegin(), in.w.rend()), out(n);
  std::vector<double> re(n), im(n);
  for (size_t i = 0; i < n; ++i) {
    const std::complex<double> r = tavrin_cpow(in.w[i], e[i]);
    re[i] = r.real();
    im[i] = r.imag();
  }
  const Digest scalar = digest_of(re, &im);
  tavrin_cpow_n(n, in.w.data(), e.data(), out.data());
  for (size_t i = 0; i < n; ++i) {
    re[i] = out[i].real();
    im[i] = out[i].imag();
  }
  return {scalar, digest_of(re, &im)};
}

std::pair<Digest, Digest> cis_both(const Inputs& in) {
  std::vector<double> re(in.x.size()), im(in.x.size());
  for (size_t i = 0; i < in.x.size(); ++i) {
    const std::complex<double> r = tavrin_cis(in.x[i]);
    re[i] = r.real();
    im[i] = r.imag();
  }
  const Digest scalar = digest_of(re, &im);
  std::vector<std::complex<double>> w(in.x.size());
  tavrin_cis_n(in.x.size(), in.x.data(), w.data());
  for (size_t i = 0; i < w.size(); ++i) {
    re[i] = w[i].real();
    im[i] = w[i].imag();
  }
  return {scalar, digest_of(re, &im)};
}

// |z| over the complex inputs with the layer as it is set, and the array
// form's.
std::pair<Digest, Digest> cabs_both(const Inputs& in) {
  std::vector<double> r(in.w.size());
  for (size_t i = 0; i < in.w.size(); ++i) r[i] = tavrin_cabs(in.w[i]);
  const Digest scalar = digest_of(r);
  tavrin_cabs_n(in.w.size(), in.w.data(), r.data());
  return {scalar, digest_of(r)};
}

// The results of the scalar routines, one call per input, or of the batch
// entry points, one call per routine.
struct Results {
  std::vector<double> r, d, c, s;
};

Results redupi_ctans(const Inputs& in, bool batch) {
  Results out{std::vector<double>(in.x.size()), std::vector<double>(in.z.size()), {}, {}};
  if (batch) {
    _redupi_n(in.x.size(), in.x.data(), out.r.data());
    _ctans_n(in.z.size(), in.z.data(), out.d.data());
  } else {
    for (size_t i = 0; i < in.x.size(); ++i) out.r[i] = _redupi(in.x[i]);
    for (size_t i = 0; i < in.z.size(); ++i) out.d[i] = _ctans(in.z[i]);
  }
  return out;
}

// _cchsh's digest with the layer as it is set, and the batch form's.
std::pair<Digest, Digest> cchsh_both(const Inputs& in) {
  std::vector<double> c(in.y.size()), s(in.y.size());
  for (size_t i = 0; i < in.y.size(); ++i) _cchsh(in.y[i], &c[i], &s[i]);
  const Digest scalar = digest_of(c, &s);
  _cchsh_n(in.y.size(), in.y.data(), c.data(), s.data());
  return {scalar, digest_of(c, &s)};
}

struct Line {
  std::string name, text;
};

// _redupi, _ctans, _cchsh with the fixed layer and their combination "all"
// hold on every target, "_cchsh+sleef" wherever SLEEF is built in, the "+own"
// lines and "layer+own" (the own layer's values) everywhere; "libm" is
// the C library's values that _cchsh used with it, and "_cchsh+libm" _cchsh
// with those values. `batch_differs` is set if a batch entry point gave other
// bits than its scalar routine anywhere.
std::vector<Line> digest_lines(const Inputs& in, bool& batch_differs) {
  const Results scalar = redupi_ctans(in, false);
  const Results batch = redupi_ctans(in, true);
  batch_differs = scalar.r.size() != batch.r.size() ||
                  digest_of(scalar.r).h != digest_of(batch.r).h ||
                  digest_of(scalar.d).h != digest_of(batch.d).h;
  const Digest redupi = digest_of(scalar.r);
  const Digest ctans = digest_of(scalar.d);
  const auto cchsh_with = [&](digest_layer::Source source, void (*observe)(double)) {
    digest_layer::use(source, observe);
    const auto [one, many] = cchsh_both(in);
    digest_layer::use(digest_layer::Source::fixed);
    if (one.h != many.h) batch_differs = true;
    return one;
  };
  const Digest cchsh_fixed = cchsh_with(digest_layer::Source::fixed, nullptr);
  const Digest cchsh_c_library = cchsh_with(digest_layer::Source::c_library, observe_c_library);
  Digest all;
  for (const Digest* d : {&redupi, &ctans, &cchsh_fixed}) all.combine(*d);

  std::vector<Line> lines;
  auto line = [&](const std::string& name, const Digest& d) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%-12s %8ld results  %016" PRIx64, name.c_str(), d.count, d.h);
    lines.push_back({name, buf});
  };
  // The complex functions over the layer of `source`, their names with
  // `suffix`.
  const auto complex_with = [&](digest_layer::Source source, const char* suffix) {
    digest_layer::use(source);
    for (const ComplexFunction& cf : kComplexFunctions) {
      const auto [one, many] = complex_both(in, cf);
      if (one.h != many.h) batch_differs = true;
      line(std::string(cf.name) + suffix, one);
    }
    const auto [one, many] = cis_both(in);
    if (one.h != many.h) batch_differs = true;
    line(std::string("cis") + suffix, one);
    digest_layer::use(digest_layer::Source::fixed);
  };
  line("_redupi", redupi);
  line("_ctans", ctans);
  line("_cchsh", cchsh_fixed);
  line("all", all);
  if (digest_layer::have_sleef()) {
    line("_cchsh+sleef", cchsh_with(digest_layer::Source::sleef, nullptr));
    // The complex functions over SLEEF's layer: the same bits on every target.
    complex_with(digest_layer::Source::sleef, "+sleef");
  }
  // The own layer, _cchsh and the complex functions over it: the same bits
  // on every target, with every compiler and C library.
  line("layer+own", own_layer_values(in));
  line("_cchsh+own", cchsh_with(digest_layer::Source::own, nullptr));
  complex_with(digest_layer::Source::own, "+own");
  digest_layer::use(digest_layer::Source::own);
  const auto [cabs_one, cabs_many] = cabs_both(in);
  digest_layer::use(digest_layer::Source::fixed);
  if (cabs_one.h != cabs_many.h) batch_differs = true;
  line("cabs+own", cabs_one);
  line("libm", g_c_library);
  line("_cchsh+libm", cchsh_c_library);
  line("atan+own", own_atan_values(in));
  const auto [carg_one, carg_many] = carg_both(in);
  if (carg_one.h != carg_many.h) batch_differs = true;
  line("carg+own", carg_one);
  // tavrin_csqrt calls no routine of the layer: one line for every layer.
  constexpr ComplexFunction kCsqrt = {"csqrt", tavrin_csqrt, tavrin_csqrt_n};
  const auto [csqrt_one, csqrt_many] = complex_both(in, kCsqrt);
  if (csqrt_one.h != csqrt_many.h) batch_differs = true;
  line("csqrt", csqrt_one);
  line("log+own", own_log_values(in));
  // tavrin_clog runs the own layer's templates directly: one line for every
  // layer.
  constexpr ComplexFunction kClog = {"clog", tavrin_clog, tavrin_clog_n};
  const auto [clog_one, clog_many] = complex_both(in, kClog);
  if (clog_one.h != clog_many.h) batch_differs = true;
  line("clog", clog_one);
  // tavrin_catanh and tavrin_catan run the own layer's templates whatever
  // the layer: one line each for every layer.
  for (const ComplexFunction& f : {ComplexFunction{"catanh", tavrin_catanh, tavrin_catanh_n},
                                   ComplexFunction{"catan", tavrin_catan, tavrin_catan_n}}) {
    const auto [one, many] = complex_both(in, f);
    if (one.h != many.h) batch_differs = true;
    line(f.name, one);
  }
  // tavrin_cpow's finite values call no routine of the layer; its special
  // values through tavrin_cexp do, with the layer as it is set.
  const auto [cpow_one, cpow_many] = cpow_both(in);
  if (cpow_one.h != cpow_many.h) batch_differs = true;
  line("cpow", cpow_one);
  return lines;
}

// The recorded lines of FILE, by name.
std::map<std::string, std::string> read_recorded(const char* path) {
  std::map<std::string, std::string> recorded;
  std::ifstream in(path);
  for (std::string text; std::getline(in, text);) {
    recorded[text.substr(0, text.find(' '))] = text;
  }
  return recorded;
}

// _ctans over its inputs in each rounding mode; the inputs are made in
// round-to-nearest first.
void print_ctans_rounding(const Inputs& in) {
  const struct {
    int mode;
    const char* name;
  } modes[] = {{FE_TONEAREST, "to nearest"},
               {FE_UPWARD, "upward"},
               {FE_DOWNWARD, "downward"},
               {FE_TOWARDZERO, "toward zero"}};
  std::vector<double> results(in.z.size());
  for (const auto& m : modes) {
    std::fesetround(m.mode);
    for (size_t i = 0; i < in.z.size(); ++i) results[i] = _ctans(in.z[i]);
    std::fesetround(FE_TONEAREST);
    const Digest d = digest_of(results);
    std::printf("_ctans %-12s %8ld results  %016" PRIx64 "\n", m.name, d.count, d.h);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Inputs in;
  if (argc == 2 && std::strcmp(argv[1], "--rounding-modes") == 0) {
    print_ctans_rounding(in);
    return 0;
  }
  bool batch_differs = false;
  const std::vector<Line> lines = digest_lines(in, batch_differs);
  for (const Line& l : lines) std::puts(l.text.c_str());
  std::printf("note: the batch forms ran on %s\n", tavrin_subr_batch_target());
  if (batch_differs) {
    std::fputs("the batch entry points give other bits than the scalar routines\n", stderr);
    return 1;
  }
  if (argc != 3 || std::strcmp(argv[1], "--check") != 0) return 0;

  const std::map<std::string, std::string> recorded = read_recorded(argv[2]);
  const auto matches = [&](const Line& l) {
    const auto it = recorded.find(l.name);
    return it != recorded.end() && it->second == l.text;
  };
  // _cchsh+libm can only match where the C library gives the recorded values.
  bool libm_matches = false;
  int differ = 0;
  for (const Line& l : lines) {
    if (l.name == "libm") {
      libm_matches = matches(l);
      if (!libm_matches) {
        std::puts(
            "note: this C library's exp, cosh and sinh differ from the recorded ones;"
            " _cchsh+libm is not compared");
      }
      continue;
    }
    if (l.name == "_cchsh+libm" && !libm_matches) continue;
    if (!matches(l)) {
      const auto it = recorded.find(l.name);
      std::fprintf(stderr, "differs from %s: %s\n  recorded: %s\n", argv[2], l.text.c_str(),
                   it == recorded.end() ? "(none)" : it->second.c_str());
      ++differ;
    }
  }
  if (!digest_layer::have_sleef() && recorded.count("_cchsh+sleef")) {
    std::puts("note: built without SLEEF; _cchsh+sleef and the complex functions are not compared");
  }
  if (differ) return 1;
  std::puts("matches the recorded digest");
  return 0;
}
