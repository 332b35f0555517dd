// SPDX-License-Identifier: MIT
// _redupi on raw bit patterns: no sanitizer report, and where the high
// product is exact (|x| <= 2^26 pi) the result is within pi/2 plus what the
// quotient's rounding can add (2^-52 |x|).
#include <cmath>

#include "fuzz_input.h"
#include "tavrin_subr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const double x = read_double(data, 0);
  const double r = _redupi(x);
  if (std::fabs(x) <= 0x1p26 * 3.141592653589793) {
    FUZZ_REQUIRE(std::fabs(r) <= 1.5707963267948966 + 0x1p-52 * std::fabs(x));
  }
  FUZZ_REQUIRE(std::isnan(r) == std::isnan(x));
  return 0;
}
