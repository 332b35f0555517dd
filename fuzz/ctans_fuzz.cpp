// SPDX-License-Identifier: MIT
// _ctans on raw bit patterns: no sanitizer report; for finite parts whose
// reduction does not saturate the sum is not negative (or is +inf); and for
// X, Y below 1e-8 it lies within a relative 1e-8 of (X + Y) / 2, the
// series' leading term.
#include <cmath>
#include <complex>

#include "fuzz_input.h"
#include "tavrin_subr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  const double a = read_double(data, 0);
  const double b = read_double(data, 1);
  const double d = _ctans({a, b});
  // 2|a| / pi stays below 2^31 - 1: the multiple does not saturate.
  if (std::isfinite(a) && std::isfinite(b) && std::fabs(a) < 3.3e9) {
    FUZZ_REQUIRE(d >= 0.0);
    const double x = _redupi(std::fabs(a + a));
    const double y = std::fabs(b + b);
    const double xx = x * x;
    const double yy = y * y;
    if (xx < 1e-8 && yy < 1e-8) {
      const double lead = (xx + yy) / 2;
      FUZZ_REQUIRE(std::fabs(d - lead) <= 1e-8 * lead);
    }
  }
  return 0;
}
