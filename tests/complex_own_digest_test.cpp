// SPDX-License-Identifier: MIT
// The seven complex functions as the own layer's build computes them (the
// layer's kernels inlined into theirs, per target): a digest of the
// result bits over the digest's 2^18 complex arguments
// (support/digest_inputs.h), scalar and array forms, against the recorded
// digest. The same bits on every target and architecture: the cross builds
// run this test under emulation. (repro_digest's "+own" lines are the
// functions over the own layer's entry points, one call per value.)
// A change of bits is recorded here with the figures it was measured by.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "support/digest_inputs.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;

// FNV-1a over the 64-bit patterns of the parts, NaNs folded into one, as
// repro_digest has it.
std::uint64_t digest(const std::vector<complex>& w) {
  std::uint64_t h = 0xCBF29CE484222325u;
  for (const complex& v : w) {
    for (double part : {v.real(), v.imag()}) {
      std::uint64_t u = 0x7FF8000000000000u;
      if (!std::isnan(part)) std::memcpy(&u, &part, sizeof u);
      for (int i = 0; i < 8; ++i, u >>= 8) h = (h ^ (u & 0xFF)) * 0x100000001B3u;
    }
  }
  return h;
}

struct Recorded {
  const char* name;
  complex (*f)(complex);
  void (*batch)(std::size_t, const complex*, complex*);
  std::uint64_t bits;
};

// Regenerate by running this test: a failure prints each function's digest.
constexpr Recorded kRecorded[] = {
    {"ctan", tavrin_ctan, tavrin_ctan_n, 0xc9c2a7354f249366u},
    {"ctanh", tavrin_ctanh, tavrin_ctanh_n, 0xea5ba46a5895e94eu},
    {"ccos", tavrin_ccos, tavrin_ccos_n, 0x4d0511699283388eu},
    {"ccosh", tavrin_ccosh, tavrin_ccosh_n, 0x896725c5ca47bb6au},
    {"csin", tavrin_csin, tavrin_csin_n, 0x78a4bf409d2876f2u},
    {"csinh", tavrin_csinh, tavrin_csinh_n, 0x110251608a9e89c6u},
    {"cexp", tavrin_cexp, tavrin_cexp_n, 0x174763767d8b731bu},
};

TEST(ComplexOwnDigest, EachFunctionHasTheRecordedBitsScalarAndOverArrays) {
  const std::vector<complex> z = digest_inputs::complex_inputs();
  for (const Recorded& r : kRecorded) {
    std::vector<complex> one(z.size()), many(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) one[i] = r.f(z[i]);
    r.batch(z.size(), z.data(), many.data());
    const std::uint64_t scalar = digest(one);
    EXPECT_EQ(scalar, digest(many)) << r.name << ": the array form differs from the scalar";
    EXPECT_EQ(scalar, r.bits) << r.name << " digest 0x" << std::hex << scalar;
  }
}

}  // namespace
