// SPDX-License-Identifier: MIT
// Reproducibility digest: runs each routine over a fixed, deterministic set
// of 2^20 inputs (special values, the boundaries that matter, and random bit
// patterns) and prints a digest of all result bits, NaNs folded into one.
// Every compiler, optimisation level, consumer flag set and target must print
// the same digest; `repro_digest --check FILE` compares with a recorded one.
//
// _cchsh's results depend on the math-library layer it calls. Its digest is
// taken twice: with a stand-in layer of fixed IEEE arithmetic (the same on
// every target, so _cchsh's own arithmetic is checked everywhere), and with
// the C library's exp, cosh and sinh, together with a digest of the values
// those returned. The second is compared only where the C library's values
// are the recorded ones (they differ between C libraries, and glibc's exp on
// x86-64 takes another code path on a CPU without FMA).
//
// Inputs are made from integer bit patterns, nextafter steps and single
// rounded operations, so the generator itself is the same on every build.
#include <cinttypes>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "repro/digest_layer.h"
#include "support/rng.h"
#include "tavrin_subr.h"

namespace {

constexpr int kPerRoutine = 1 << 20;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 0x1.921fb54442d18p+1;

std::uint64_t bits(double x) {
  if (std::isnan(x)) return 0x7FF8000000000000u;  // any NaN matches any NaN
  std::uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

double from_bits(std::uint64_t u) {
  double x;
  std::memcpy(&x, &u, sizeof x);
  return x;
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

// A double with a random significand and sign, exponent in [lo, hi].
double random_binade(SplitMix64& rng, int lo, int hi) {
  const std::uint64_t e =
      static_cast<std::uint64_t>(lo + 1023 + static_cast<int>(rng.next() % (hi - lo + 1)));
  const std::uint64_t r = rng.next();
  return from_bits((r & 0x8000000000000000u) | (e << 52) | (r & 0x000FFFFFFFFFFFFFu));
}

double step(double x, int n) {
  for (; n > 0; --n) x = std::nextafter(x, kInf);
  for (; n < 0; ++n) x = std::nextafter(x, -kInf);
  return x;
}

const double kSpecials[] = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.0,
                            -1.0,
                            0x1p-1074,
                            -0x1p-1074,
                            0x1p-1022,
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            kInf,
                            -kInf,
                            std::numeric_limits<double>::quiet_NaN(),
                            1.5707963267948966,
                            1.5707963267948963,
                            3.141592653589793,
                            710.0,
                            710.4758600739439,
                            -746.0,
                            38.517,
                            1e10,
                            -1e10,
                            6.7e9};
constexpr int kSpecialCount = sizeof kSpecials / sizeof kSpecials[0];

// The arguments for _redupi: specials, halfway quotients (k + 1/2) pi and the
// saturation thresholds, each with its neighbours, then random bit patterns
// and random magnitudes up to 2^34.
std::vector<double> redupi_inputs() {
  std::vector<double> v(kSpecials, kSpecials + kSpecialCount);
  SplitMix64 rng(11);
  for (int k = -20000; k < 20000; ++k) {
    const double centre = (k + 0.5) * kPi;
    for (int s = -2; s <= 2; ++s) v.push_back(step(centre, s));
  }
  for (double q :
       {2147483646.5, 2147483647.0, 2147483647.5, -2147483647.5, -2147483648.0, -2147483648.5}) {
    for (int s = -64; s <= 64; ++s) v.push_back(step(q * kPi, s));
  }
  while (v.size() < kPerRoutine) {
    const double x = v.size() % 2 ? from_bits(rng.next()) : random_binade(rng, -30, 34);
    v.push_back(x);
  }
  return v;
}

// The arguments for _ctans: specials in both parts, the poles (k + 1/2) pi
// with tiny distances and imaginary parts, X == Y and X close to Y, the unit
// square, imaginary parts up to 40, and random bit patterns.
std::vector<std::complex<double>> ctans_inputs() {
  std::vector<std::complex<double>> v;
  for (double a : kSpecials)
    for (double b : kSpecials) v.emplace_back(a, b);
  SplitMix64 rng(12);
  // Each random draw is its own statement: the order in which a call's
  // arguments are evaluated differs between compilers.
  while (v.size() < kPerRoutine) {
    double a, b;
    switch (v.size() % 6) {
      case 0: {
        const double pole = (static_cast<double>(rng.next() % 64) + 0.5) * (kPi / 2);
        a = step(pole, static_cast<int>(rng.next() % 64) - 32);
        b = std::fabs(random_binade(rng, -60, -1));
        break;
      }
      case 1:
        a = std::fabs(random_binade(rng, -40, -1));
        b = step(a, static_cast<int>(rng.next() % 9) - 4);
        break;
      case 2:
        a = random_binade(rng, -12, -1);
        b = random_binade(rng, -12, -1);
        break;
      case 3:
        a = random_binade(rng, -4, 1);
        b = random_binade(rng, 0, 5);
        break;
      case 4:
        a = from_bits(rng.next());
        b = from_bits(rng.next());
        break;
      default:
        a = random_binade(rng, -30, 34);
        b = random_binade(rng, -30, 8);
        break;
    }
    v.emplace_back(a, b);
  }
  return v;
}

// The arguments for _cchsh: specials, the 0.5 threshold and its neighbours,
// the overflow band, the subnormal band, magnitudes up to 2^10 and random
// bit patterns.
std::vector<double> cchsh_inputs() {
  std::vector<double> v(kSpecials, kSpecials + kSpecialCount);
  for (int s = -1000; s <= 1000; ++s) {
    v.push_back(step(0.5, s));
    v.push_back(step(-0.5, s));
    v.push_back(step(710.4758600739439, s));
    v.push_back(step(-710.4758600739439, s));
  }
  SplitMix64 rng(13);
  while (v.size() < kPerRoutine) {
    switch (v.size() % 4) {
      case 0: {
        const std::uint64_t lo = 0x40862E3D70A3D70Au;  // 709.78, below where exp overflows
        const std::uint64_t hi = 0x408633CED916872Bu;  // 710.476, past the last finite cosh
        v.push_back(from_bits(lo + rng.next() % (hi - lo)));
        break;
      }
      case 1: {
        const std::uint64_t lo = 0x4086220000000000u;  // 708.25
        const std::uint64_t hi = 0x4087480000000000u;  // 745
        v.push_back(-from_bits(lo + rng.next() % (hi - lo)));
        break;
      }
      case 2:
        v.push_back(random_binade(rng, -40, 10));
        break;
      default:
        v.push_back(from_bits(rng.next()));
        break;
    }
  }
  return v;
}

// The digest of one routine over its inputs; `call` adds the results.
template <typename Inputs, typename Call>
Digest digest_of(const Inputs& inputs, Call call) {
  Digest d;
  for (const auto& input : inputs) {
    call(input, d);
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

struct Line {
  std::string name, text;
};

// _redupi, _ctans, _cchsh with the fixed layer and their combination "all"
// hold on every target; "libm" is the C library's values that _cchsh used
// with it, and "_cchsh+libm" _cchsh with those values.
std::vector<Line> digest_lines() {
  const auto cchsh = [](double x, Digest& d) {
    double c, s;
    _cchsh(x, &c, &s);
    d.add(c);
    d.add(s);
  };
  const std::vector<double> cchsh_args = cchsh_inputs();
  const Digest redupi = digest_of(redupi_inputs(), [](double x, Digest& d) { d.add(_redupi(x)); });
  const Digest ctans =
      digest_of(ctans_inputs(), [](const std::complex<double>& z, Digest& d) { d.add(_ctans(z)); });
  digest_layer::use(digest_layer::Source::fixed);
  const Digest cchsh_fixed = digest_of(cchsh_args, cchsh);
  digest_layer::use(digest_layer::Source::c_library, observe_c_library);
  const Digest cchsh_c_library = digest_of(cchsh_args, cchsh);
  digest_layer::use(digest_layer::Source::fixed);
  Digest all;
  for (const Digest* d : {&redupi, &ctans, &cchsh_fixed}) all.combine(*d);

  std::vector<Line> lines;
  auto line = [&](const char* name, const Digest& d) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%-12s %8ld results  %016" PRIx64, name, d.count, d.h);
    lines.push_back({name, buf});
  };
  line("_redupi", redupi);
  line("_ctans", ctans);
  line("_cchsh", cchsh_fixed);
  line("all", all);
  line("libm", g_c_library);
  line("_cchsh+libm", cchsh_c_library);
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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Line> lines = digest_lines();
  for (const Line& l : lines) std::puts(l.text.c_str());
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
  if (differ) return 1;
  std::puts("matches the recorded digest");
  return 0;
}
