// SPDX-License-Identifier: MIT
// Writes mathlib/layer_tables.cpp, the tables of the library's own math
// layer, from MPFR at 2000 bits: 2^(j/16) for j = 0..15 as a double and
// the rest rounded, and the bits of 2/pi in 64-bit words after a word of
// zeros. `layer_tables --check FILE` compares FILE with what it would write
// (the test LayerTables.MatchMpfr).
#include <gmp.h>
#include <mpfr.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kWords = 21;  // the zero word, then 20 words: bits 1 to 1280 of 2/pi

std::string hex(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", d);
  return buf;
}

std::string tables() {
  std::ostringstream out;
  mpfr_t v, w;
  mpfr_inits2(2000, v, w, static_cast<mpfr_ptr>(nullptr));
  out << "// SPDX-License-Identifier: MIT\n"
         "// Written by tools/layer_tables.cpp from MPFR; do not edit.\n"
         "#include \"layer_tables.h\"\n\n"
         "// clang-format off\n"
         "namespace tavrin_layer {\n\n";
  double high[16], low[16];
  for (int j = 0; j < 16; ++j) {
    mpfr_set_ui(v, static_cast<unsigned>(j), MPFR_RNDN);
    mpfr_div_ui(v, v, 16, MPFR_RNDN);
    mpfr_exp2(v, v, MPFR_RNDN);
    high[j] = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(v, v, high[j], MPFR_RNDN);
    low[j] = mpfr_get_d(v, MPFR_RNDN);
  }
  for (int part = 0; part < 2; ++part) {
    out << "alignas(64) const double " << (part == 0 ? "kExp2High" : "kExp2Low") << "[16] = {\n";
    for (int j = 0; j < 16; ++j) {
      out << (j % 3 == 0 ? "    " : " ") << hex(part == 0 ? high[j] : low[j]) << ",";
      if (j % 3 == 2 || j == 15) out << "\n";
    }
    out << "};\n\n";
  }
  out << "const std::uint64_t kTwoOverPiWords[" << kWords << "] = {\n    0x0000000000000000u,";
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_ui_div(v, 2, v, MPFR_RNDN);  // 2/pi, whose integer part is 0
  mpz_t z;
  mpz_init(z);
  for (int k = 1; k < kWords; ++k) {
    mpfr_mul_2ui(v, v, 32, MPFR_RNDN);
    mpfr_floor(w, v);
    mpfr_get_z(z, w, MPFR_RNDN);
    const std::uint64_t hi = mpz_get_ui(z) & 0xFFFFFFFFu;
    mpfr_sub(v, v, w, MPFR_RNDN);
    mpfr_mul_2ui(v, v, 32, MPFR_RNDN);
    mpfr_floor(w, v);
    mpfr_get_z(z, w, MPFR_RNDN);
    const std::uint64_t lo = mpz_get_ui(z) & 0xFFFFFFFFu;
    mpfr_sub(v, v, w, MPFR_RNDN);
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%016" PRIX64 "u,", (hi << 32) | lo);
    out << (k % 3 == 0 ? "\n    " : " ") << buf;
  }
  out << "\n};\n\n}  // namespace tavrin_layer\n// clang-format on\n";
  mpz_clear(z);
  mpfr_clears(v, w, static_cast<mpfr_ptr>(nullptr));
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = tables();
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    std::ifstream in(argv[2]);
    std::stringstream file;
    file << in.rdbuf();
    if (file.str() != text) {
      std::fprintf(stderr, "%s differs from the tables MPFR gives; rerun tools/layer_tables\n",
                   argv[2]);
      return 1;
    }
    std::printf("%s matches MPFR\n", argv[2]);
    return 0;
  }
  std::fputs(text.c_str(), stdout);
  return 0;
}
