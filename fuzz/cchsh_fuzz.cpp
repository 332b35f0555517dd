// SPDX-License-Identifier: MIT
// _cchsh on raw bit patterns: no sanitizer report; the cosine is at least 1
// (or NaN) and the sine has the sign of x.
#include <cmath>

#include "fuzz_input.h"
#include "tavrin_subr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  const double x = read_double(data, 0);
  double c, s;
  _cchsh(x, &c, &s);
  FUZZ_REQUIRE(std::isnan(c) || c >= 1.0);
  if (!std::isnan(x)) FUZZ_REQUIRE(std::signbit(s) == std::signbit(x));
  return 0;
}
