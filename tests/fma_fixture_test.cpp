// SPDX-License-Identifier: MIT
// Inputs whose results change when a product is fused with the subtraction
// that follows it (x - t*P1 rounds t*P1 once the multiple passes 2^26; an
// FMA does not). Each row holds the correct bits and, to show that the row
// can tell, the bits a contracted build gives. Run under a consumer's
// -O3 -march=native -ffp-contract=fast, these must still be the correct ones.
#include <gtest/gtest.h>

#include <complex>

#include "support/bits.h"
#include "tavrin_subr.h"

namespace {

struct RedupiRow {
  double x, expected, fused;
};

const RedupiRow kRedupiRows[] = {
    {0x1.441c09c50b29ep+28, -0x1.23cdc04c784bap-1, -0x1.23cdbf4c784bap-1},
    {0x1.d5cf5a190b77cp+30, -0x1.8dd79d15a2438p-1, -0x1.8dd79e15a2439p-1},
    {-0x1.a20ce7fa40cfep+31, 0x1.fdbecfecaad6p-1, 0x1.fdbecaecaad5fp-1},
    {-0x1.c78d48c6d54d1p+28, 0x1.e2c8d56dfa9cep-2, 0x1.e2c8d36dfa9cep-2},
    {-0x1.c46ae4724985fp+30, 0x1.720d4dafbe9f6p-1, 0x1.720d4fafbe9f6p-1},
    {0x1.2c8588c3b176p+32, -0x1.fdadd12b1d9a6p-2, -0x1.fdade92b1d9a6p-2},
};

struct CtansRow {
  double a, b, expected, fused;
};

const CtansRow kCtansRows[] = {
    {0x1.51ac4faeea112p+28, 0x1.65ecc39af92c2p+0, 0x1.d8173bacbab34p+2, 0x1.d8173bcedb72bp+2},
    {0x1.e8ebd835511bdp+30, 0x1.e5b49bb9d417p-4, 0x1.7461570fc1c12p-1, 0x1.7461524b18fc9p-1},
    {0x1.7ce90a847c8dap+29, 0x1.c2d81d9c5c9f2p-1, 0x1.36218b77b56efp+1, 0x1.36218c499bd93p+1},
    {0x1.109ce9632008p+29, 0x1.7cd888f4a1302p-1, 0x1.c6035392a3dbep+0, 0x1.c6035252a9f97p+0},
};

TEST(FusedProducts, RedupiKeepsUnfusedBits) {
  for (const RedupiRow& row : kRedupiRows) {
    SCOPED_TRACE(describe(row.x));
    ASSERT_FALSE(same_bits(row.expected, row.fused));
    EXPECT_SAME_BITS(row.expected, _redupi(row.x));
  }
}

TEST(FusedProducts, CtansKeepsUnfusedBits) {
  for (const CtansRow& row : kCtansRows) {
    SCOPED_TRACE(describe(row.a));
    ASSERT_FALSE(same_bits(row.expected, row.fused));
    EXPECT_SAME_BITS(row.expected, _ctans({row.a, row.b}));
  }
}

}  // namespace
