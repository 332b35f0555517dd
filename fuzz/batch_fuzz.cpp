// SPDX-License-Identifier: MIT
// The batch entry points on raw bit patterns: each output element has the
// bits of the scalar routine on its input. The first four bytes choose the
// routine, the start of the arrays past an aligned boundary, the aliasing
// (apart, or an output over the input) and the dispatch target; the rest are
// the elements, so the fuzzer varies n too.
#include <complex>
#include <cstdint>
#include <vector>

#include "fuzz_dispatch.h"
#include "fuzz_input.h"
#include "tavrin_subr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const unsigned routine = data[0] % 3;
  const std::size_t start = data[1] % 8;
  const unsigned aliasing = data[2] % 3;  // 0 apart, 1 first output over x, 2 second over x
  choose_target(data[3]);
  const std::uint8_t* bytes = data + 4;
  const std::size_t doubles = (size - 4) / 8;
  // Room for the start offset in every array; a and b are outputs.
  std::vector<double> in(start + doubles), a(start + doubles), b(start + doubles);
  for (std::size_t i = 0; i < doubles; ++i) in[start + i] = read_double(bytes, i);
  const std::vector<double> x(in.begin() + start, in.end());

  if (routine == 0) {
    double* r = aliasing ? in.data() + start : a.data() + start;
    _redupi_n(doubles, in.data() + start, r);
    for (std::size_t i = 0; i < doubles; ++i) FUZZ_REQUIRE(same_bits(_redupi(x[i]), r[i]));
  } else if (routine == 1) {
    const std::size_t n = doubles / 2;
    std::vector<std::complex<double>> z(start + n);
    for (std::size_t i = 0; i < n; ++i) z[start + i] = {x[2 * i], x[2 * i + 1]};
    _ctans_n(n, z.data() + start, a.data() + start);
    for (std::size_t i = 0; i < n; ++i) {
      FUZZ_REQUIRE(same_bits(_ctans(z[start + i]), a[start + i]));
    }
  } else {
    double* c = aliasing == 1 ? in.data() + start : a.data() + start;
    double* s = aliasing == 2 ? in.data() + start : b.data() + start;
    _cchsh_n(doubles, in.data() + start, c, s);
    for (std::size_t i = 0; i < doubles; ++i) {
      double ce, se;
      _cchsh(x[i], &ce, &se);
      FUZZ_REQUIRE(same_bits(ce, c[i]));
      FUZZ_REQUIRE(same_bits(se, s[i]));
    }
  }
  return 0;
}
