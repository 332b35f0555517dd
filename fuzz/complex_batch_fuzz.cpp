// SPDX-License-Identifier: MIT
// The complex functions' batch forms on raw bit patterns: each output element
// has the bits of the scalar function on its input (tavrin_carg_n's real
// outputs those of tavrin_carg, the eighth choice). The first four bytes
// choose the function, the start of the arrays past an aligned boundary (in
// doubles, so that odd starts misalign the complex arrays), the aliasing
// (apart, or in place) and the dispatch target; the rest are the elements,
// real part first, so the fuzzer varies n too. And tavrin_cabs_n on the same
// elements against tavrin_cabs.
#include <complex>
#include <cstdint>
#include <vector>

#include "fuzz_dispatch.h"
#include "fuzz_input.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;

struct Function {
  complex (*scalar)(complex);
  void (*batch)(size_t, const complex*, complex*);
};

const Function kFunctions[] = {
    {tavrin_ctan, tavrin_ctan_n},   {tavrin_ctanh, tavrin_ctanh_n}, {tavrin_ccos, tavrin_ccos_n},
    {tavrin_ccosh, tavrin_ccosh_n}, {tavrin_csin, tavrin_csin_n},   {tavrin_csinh, tavrin_csinh_n},
    {tavrin_cexp, tavrin_cexp_n},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t choice = data[0] % 8;
  const std::size_t start = data[1] % 8;
  const bool in_place = data[2] % 2 == 1;
  choose_target(data[3]);
  const std::size_t n = (size - 4) / 16;
  // Doubles, so that the complex arrays may start at any double.
  std::vector<double> in(start + 2 * n), out(start + 2 * n);
  for (std::size_t i = 0; i < 2 * n; ++i) in[start + i] = read_double(data + 4, i);
  const std::vector<double> parts(in.begin() + start, in.end());
  complex* z = reinterpret_cast<complex*>(in.data() + start);
  if (choice == 7) {
    std::vector<double> r(start + n);
    tavrin_carg_n(n, z, r.data() + start);
    for (std::size_t i = 0; i < n; ++i) {
      const double expected = tavrin_carg(complex(parts[2 * i], parts[2 * i + 1]));
      FUZZ_REQUIRE(same_bits(expected, r[start + i]));
    }
    return 0;
  }
  const Function& f = kFunctions[choice];
  complex* w = in_place ? z : reinterpret_cast<complex*>(out.data() + start);
  f.batch(n, z, w);
  for (std::size_t i = 0; i < n; ++i) {
    const complex expected = f.scalar(complex(parts[2 * i], parts[2 * i + 1]));
    FUZZ_REQUIRE(same_bits(expected.real(), w[i].real()));
    FUZZ_REQUIRE(same_bits(expected.imag(), w[i].imag()));
  }
  // The modulus's array form on the same elements.
  std::vector<complex> y(n);
  for (std::size_t i = 0; i < n; ++i) y[i] = complex(parts[2 * i], parts[2 * i + 1]);
  std::vector<double> moduli(n);
  tavrin_cabs_n(n, y.data(), moduli.data());
  for (std::size_t i = 0; i < n; ++i) FUZZ_REQUIRE(same_bits(tavrin_cabs(y[i]), moduli[i]));
  return 0;
}
