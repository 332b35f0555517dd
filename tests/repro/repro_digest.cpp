// SPDX-License-Identifier: MIT
// Reproducibility digest: runs each routine over a fixed, deterministic set
// of 2^20 inputs (special values, the boundaries that matter, and random bit
// patterns) and prints a digest of all result bits, NaNs folded into one.
// Every compiler, optimisation level and consumer flag set must print the
// same digest, and so must the batch entry points over the same inputs;
// `repro_digest --check FILE` compares with a recorded one.
// `repro_digest --rounding-modes` runs _ctans over its inputs in each of the
// four rounding modes and prints each digest: the series loop ends in every
// mode (the digests differ, as they must).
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
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/digest_inputs.h"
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

// The digest lines of the results of the scalar routines, one call per
// input, or of the batch entry points, one call per routine.
std::string digest_text(bool batch) {
  const std::vector<double> x = redupi_inputs();
  const std::vector<std::complex<double>> z = ctans_inputs();
  const std::vector<double> y = cchsh_inputs();
  std::vector<double> r(x.size()), d(z.size()), c(y.size()), s(y.size());
  if (batch) {
    _redupi_n(x.size(), x.data(), r.data());
    _ctans_n(z.size(), z.data(), d.data());
    _cchsh_n(y.size(), y.data(), c.data(), s.data());
  } else {
    for (size_t i = 0; i < x.size(); ++i) r[i] = _redupi(x[i]);
    for (size_t i = 0; i < z.size(); ++i) d[i] = _ctans(z[i]);
    for (size_t i = 0; i < y.size(); ++i) _cchsh(y[i], &c[i], &s[i]);
  }
  const Digest digests[] = {digest_of(r), digest_of(d), digest_of(c, &s)};
  const char* names[] = {"_redupi", "_ctans", "_cchsh"};
  std::ostringstream out;
  Digest all;
  auto line = [&](const char* name, const Digest& d) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%-8s %8ld results  %016" PRIx64 "\n", name, d.count, d.h);
    out << buf;
  };
  for (int i = 0; i < 3; ++i) {
    line(names[i], digests[i]);
    all.combine(digests[i]);
  }
  line("all", all);
  return out.str();
}

// _ctans over its inputs in each rounding mode; the inputs are made in
// round-to-nearest first.
std::string ctans_rounding_text() {
  const std::vector<std::complex<double>> inputs = ctans_inputs();
  const struct {
    int mode;
    const char* name;
  } modes[] = {{FE_TONEAREST, "to nearest"},
               {FE_UPWARD, "upward"},
               {FE_DOWNWARD, "downward"},
               {FE_TOWARDZERO, "toward zero"}};
  std::string text;
  for (const auto& m : modes) {
    std::vector<double> results(inputs.size());
    std::fesetround(m.mode);
    for (size_t i = 0; i < inputs.size(); ++i) results[i] = _ctans(inputs[i]);
    std::fesetround(FE_TONEAREST);
    const Digest d = digest_of(results);
    char buf[96];
    std::snprintf(buf, sizeof buf, "_ctans %-12s %8ld results  %016" PRIx64 "\n", m.name, d.count,
                  d.h);
    text += buf;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--rounding-modes") == 0) {
    std::fputs(ctans_rounding_text().c_str(), stdout);
    return 0;
  }
  const std::string text = digest_text(false);
  std::fputs(text.c_str(), stdout);
  if (digest_text(true) != text) {
    std::fputs("the batch entry points give other bits than the scalar routines\n", stderr);
    return 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    std::ifstream in(argv[2]);
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != text) {
      std::fprintf(stderr, "digest differs from %s:\n%s", argv[2], expected.str().c_str());
      return 1;
    }
    std::puts("matches the recorded digest");
  }
  return 0;
}
