// SPDX-License-Identifier: MIT
// The tables of the library's own math layer (layer_tables.cpp, written by
// tools/layer_tables.cpp from MPFR).
#ifndef TAVRIN_LAYER_TABLES_H
#define TAVRIN_LAYER_TABLES_H

#include <cstdint>

namespace tavrin_layer {

// 2^(j/16) = kExp2High[j] + kExp2Low[j] for j = 0..15: the double nearest,
// and the rest rounded (within 2^-107 of 2^(j/16) together). Sixteen
// entries, so that a vector of 512 bits looks them up in two registers.
extern const double kExp2High[16];
extern const double kExp2Low[16];

// The bits of 2/pi, most significant first: word 0 is zero (the integer part
// and padding, so that a window may start before the binary point), word k
// holds bits 64k - 63 to 64k after the binary point.
extern const std::uint64_t kTwoOverPiWords[21];

}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_TABLES_H
