// SPDX-License-Identifier: MIT
// The lane kit's fused multiply-add against the CPU's instruction, bit for
// bit: its emulation (fused.h), the scalar kit's operation and the vector
// kit's on every target the library dispatches to here (the emulation on
// x86's SSE2 to SSE4 targets, the instruction on the others), over random
// operands of the kernels' ranges and of the whole range the emulation
// holds, and over the cases that break a plain product and sum: ties,
// cancellation, subnormal results, results near 2^1023, signed zeros; and
// the emulations for known operand ranges, each over its own range.
#include "fused.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "own_arrays.h"
#include "support/bits.h"
#include "support/dispatch_targets.h"
#include "support/rng.h"

namespace {

// The instruction: on x86 where the CPU has FMA (else the C library's fma,
// correctly rounded in glibc); on the other architectures the C library's
// fma is the instruction. Random operands: 10^8 natively where the
// instruction is there, fewer under an emulator or the C library's fma.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("fma"))) double fma_instruction(double a, double b, double c) {
  return __builtin_fma(a, b, c);
}
bool has_instruction() {
  __builtin_cpu_init();  // before the C library's constructors may have run
  return __builtin_cpu_supports("fma");
}
const bool kHasInstruction = has_instruction();
double reference_fma(double a, double b, double c) {
  return kHasInstruction ? fma_instruction(a, b, c) : std::fma(a, b, c);
}
const std::size_t kRandomOperands = kHasInstruction ? 100000000 : 1000000;
#else
double reference_fma(double a, double b, double c) { return std::fma(a, b, c); }
const std::size_t kRandomOperands = 1000000;
#endif

struct Operands {
  std::vector<double> a, b, c;
};

double with_sign(SplitMix64& rng, double m) { return (rng.next() & 1) ? -m : m; }

// A double of 53 random bits in [2^e, 2^(e+1)).
double random_in_binade(SplitMix64& rng, int e) { return std::ldexp(1.0 + rng.unit(), e); }

// One operand triple of eight kinds, in turn:
// 0: the kernels' polynomial steps (|a| < 1, coefficients to 2^-60, sums);
// 1: the kernels' reductions (a multiple k < 2^20 of a part of pi/2, minus x);
// 2: anywhere the emulation holds, c within 2^110 of a*b either way;
// 3: cancellation, c within a few ulps of -a*b;
// 4: ties, a*b of 54 bits (odd 27-bit significands) plus multiples of the
//    result's ulp, and a*b just below half an ulp of c;
// 5: subnormal results, |a*b| near 2^-968 cancelled by c;
// 6: results near 2^1023;
// 7: zeros: a or b zero, or c = -a*b exactly.
void random_operands(SplitMix64& rng, std::size_t count, Operands& op) {
  op.a.resize(count);
  op.b.resize(count);
  op.c.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    double a, b, c;
    switch (i % 8) {
      case 0:
        a = with_sign(rng, random_in_binade(rng, -static_cast<int>(rng.next() % 60)));
        b = with_sign(rng, random_in_binade(rng, 2 - static_cast<int>(rng.next() % 62)));
        c = with_sign(rng, random_in_binade(rng, 2 - static_cast<int>(rng.next() % 62)));
        break;
      case 1:
        a = static_cast<double>(rng.next() % (1u << 20));
        b = -random_in_binade(rng, -static_cast<int>(rng.next() % 110));
        c = with_sign(rng, random_in_binade(rng, static_cast<int>(rng.next() % 21)));
        break;
      case 2: {
        const int ea = -480 + static_cast<int>(rng.next() % 980);
        const int eb = -480 + static_cast<int>(rng.next() % 980);
        a = with_sign(rng, random_in_binade(rng, ea));
        b = with_sign(rng, random_in_binade(rng, eb));
        int ec = ea + eb - 110 + static_cast<int>(rng.next() % 221);
        ec = ec < -1074 ? -1074 : ec > 1020 ? 1020 : ec;
        c = with_sign(rng, random_in_binade(rng, ec));
        break;
      }
      case 3: {
        a = with_sign(rng, random_in_binade(rng, -200 + static_cast<int>(rng.next() % 400)));
        b = with_sign(rng, random_in_binade(rng, -200 + static_cast<int>(rng.next() % 400)));
        const double p = a * b;
        const int steps = static_cast<int>(rng.next() % 9) - 4;
        c = -p;
        for (int s = 0; s < std::abs(steps); ++s)
          c = std::nextafter(c, steps < 0 ? -HUGE_VAL : HUGE_VAL);
        break;
      }
      case 4: {
        const double ia = static_cast<double>((rng.next() % (1u << 26)) | (1u << 26) | 1u);
        const double ib = static_cast<double>((rng.next() % (1u << 26)) | (1u << 26) | 1u);
        const int e = -60 + static_cast<int>(rng.next() % 120);
        a = with_sign(rng, std::ldexp(ia, e));
        b = with_sign(rng, std::ldexp(ib, -26));
        // a*b has 53 or 54 bits; c a multiple of the ulp of the 53-bit result.
        const double ulp = std::ldexp(1.0, std::ilogb(a * b) - 52);
        c = ulp * static_cast<double>(static_cast<std::int64_t>(rng.next() % 2001) - 1000);
        if (rng.next() % 4 == 0) c = with_sign(rng, random_in_binade(rng, std::ilogb(a * b) + 1));
        if (rng.next() % 2 == 0) {
          // a*b = (1 + j 2^-27)(1 - j 2^-27) h = h (1 - j^2 2^-54), h half an
          // ulp of c: c + ph and ph + pl both round, and their tail rounded
          // to nearest would land on the half (rounding to odd keeps it off).
          c = with_sign(rng, random_in_binade(rng, -30 + static_cast<int>(rng.next() % 60)));
          const double j = static_cast<double>(1 + rng.next() % 1024);
          a = 1.0 + j * 0x1p-27;
          b = with_sign(rng, std::ldexp(1.0 - j * 0x1p-27, std::ilogb(c) - 53));
        }
        break;
      }
      case 5: {
        const int ea = -484 + static_cast<int>(rng.next() % 8);
        a = with_sign(rng, random_in_binade(rng, ea));
        b = with_sign(rng, random_in_binade(rng, -968 - ea + static_cast<int>(rng.next() % 6)));
        c = -(a * b);
        const int steps = static_cast<int>(rng.next() % 5) - 2;
        for (int s = 0; s < std::abs(steps); ++s)
          c = std::nextafter(c, steps < 0 ? -HUGE_VAL : HUGE_VAL);
        break;
      }
      case 6: {
        const int ea = 500 + static_cast<int>(rng.next() % 10);
        a = with_sign(rng, random_in_binade(rng, ea));
        b = with_sign(rng, random_in_binade(rng, 1019 - ea - static_cast<int>(rng.next() % 2)));
        c = with_sign(rng, random_in_binade(rng, 1019 + static_cast<int>(rng.next() % 2)));
        break;
      }
      default: {
        a = with_sign(rng, random_in_binade(rng, -100 + static_cast<int>(rng.next() % 200)));
        b = (rng.next() & 1) ? with_sign(rng, 0.0) : with_sign(rng, random_in_binade(rng, -10));
        if (rng.next() & 1) std::swap(a, b);
        const double p = a * b;
        c = (rng.next() & 1) ? with_sign(rng, 0.0) : (p == 0.0 ? with_sign(rng, 1.0) : -p);
        break;
      }
    }
    op.a[i] = a;
    op.b[i] = b;
    op.c[i] = c;
  }
}

// Rows whose plain product and sum differ from the fused result, with the
// result worked out by hand.
struct Row {
  double a, b, c, expected;
  const char* why;
};
const Row kRows[] = {
    {0x1.0000000000001p+0, 0x1.ffffffffffffep-1, -1.0, -0x1p-104,
     "(1 + u)(1 - u) - 1 = -u^2: the product's low part is the whole result"},
    {0x1.0000002p+0, 0x1.0000004p+0, 0.0, 0x1.0000006p+0,
     "1 + 2^-26 + 2^-27 + 2^-53 is a tie, to the even neighbour below"},
    {0x1.0000002p+0, 0x1.0000004p+0, 0x1p-52, 0x1.0000006000002p+0,
     "the same tie moved by c onto an odd neighbour: up; a product rounded first goes down"},
    {0x1.0000000000001p-484, 0x1.0000000000001p-484, -0x1.0000000000002p-968, 0x1p-1072,
     "2^-968 (1 + 2^-51 + 2^-104) cancelled but for a subnormal 2^-1072"},
    {0x1.fffffffffffffp+510, 0x1.fffffffffffffp+510, 0x1.fffffffffffffp+1020,
     0x1.7ffffffffffffp+1022, "near 2^1023: (2^511 - 2^458)^2 + 2^1021 - 2^968"},
    {0x1.0000002p+0, 0x1.ffffffcp-54, 0x1.0000000000001p+0, 0x1.0000000000001p+0,
     "c + 2^-53 (1 - 2^-54): both parts' sums round, and a tail rounded to nearest lands on "
     "the half; rounded to odd it stays below it"},
    {-0.0, 1.0, -0.0, -0.0, "-0 * 1 + -0 is -0"},
    {0.0, -1.0, 0.0, 0.0, "+0 * -1 + +0 is +0"},
    {3.0, 0x1.5555555555555p-2, -1.0, -0x1p-54, "3 * (1/3 rounded) - 1, exact"},
    {0x1p-1, 0x1p-1, -0.25, 0.0, "an exact cancellation is +0"},
};

TEST(FusedMultiplyAdd, RowsGiveTheCorrectlyRoundedResult) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.why);
    EXPECT_SAME_BITS(r.expected, reference_fma(r.a, r.b, r.c));
    EXPECT_SAME_BITS(r.expected, tavrin_layer_emulated_fma(r.a, r.b, r.c));
    EXPECT_SAME_BITS(r.expected, tavrin_layer_fma(r.a, r.b, r.c));
  }
  for_each_target([] {
    for (const Row& r : kRows) {
      SCOPED_TRACE(r.why);
      double out;
      tavrin_layer_fma_n(1, &r.a, &r.b, &r.c, &out);
      EXPECT_SAME_BITS(r.expected, out);
    }
  });
}

// The first operand triple where f differs from the instruction, in a
// message; empty where none does.
template <class F>
std::string first_difference(const Operands& op, F f) {
  std::vector<double> out(op.a.size());
  f(op, out);
  for (std::size_t i = 0; i < op.a.size(); ++i) {
    const double want = reference_fma(op.a[i], op.b[i], op.c[i]);
    if (bits_of(out[i]) != bits_of(want)) {
      char text[200];
      std::snprintf(text, sizeof text, "kind %zu: fma(%a, %a, %a) = %a, not %a", i % 8, op.a[i],
                    op.b[i], op.c[i], out[i], want);
      return text;
    }
  }
  return "";
}

constexpr std::size_t kBlock = 1 << 16;

// Each block of random operands through the emulation itself, the scalar
// kit's operation and the vector kit's on every target.
TEST(FusedMultiplyAdd, EveryKitGivesTheInstructionsBits) {
  SplitMix64 rng(20270103);
  Operands op;
  for (std::size_t done = 0; done < kRandomOperands; done += kBlock) {
    random_operands(rng, kBlock, op);
    ASSERT_EQ("", first_difference(op,
                                   [](const Operands& o, std::vector<double>& r) {
                                     for (std::size_t i = 0; i < o.a.size(); ++i) {
                                       r[i] = tavrin_layer_emulated_fma(o.a[i], o.b[i], o.c[i]);
                                     }
                                   }))
        << "the emulation";
    ASSERT_EQ("", first_difference(op,
                                   [](const Operands& o, std::vector<double>& r) {
                                     for (std::size_t i = 0; i < o.a.size(); ++i) {
                                       r[i] = tavrin_layer_fma(o.a[i], o.b[i], o.c[i]);
                                     }
                                   }))
        << "the scalar kit";
    bool same = true;
    for_each_target([&] {
      const std::string diff = first_difference(op, [](const Operands& o, std::vector<double>& r) {
        tavrin_layer_fma_n(o.a.size(), o.a.data(), o.b.data(), o.c.data(), r.data());
      });
      EXPECT_EQ("", diff);
      same = same && diff.empty();
    });
    ASSERT_TRUE(same);
  }
}

// ---- the emulations for known operand ranges --------------------------------

namespace fused = tavrin_fused::scalar;
using tavrin_fused::ScalarBits;

// 1.5 * 2^52, the shifter whose ulp is 1.
constexpr double kShifter = 0x1.8p+52;

// One operation over its stated range: a generator of operands in it, and
// the operation's emulation on one double.
struct RangedOperation {
  const char* name;
  void (*operands)(SplitMix64& rng, double& a, double& b, double& c);
  double (*op)(double a, double b, double c);
};

const RangedOperation kRanged[] = {
    {"fma_sum_larger: |c| >= 2|a*b| (polynomial steps, midpoints of c + a*b, a*b = 0)",
     [](SplitMix64& rng, double& a, double& b, double& c) {
       a = with_sign(rng, random_in_binade(rng, -400 + static_cast<int>(rng.next() % 800)));
       b = with_sign(rng, random_in_binade(rng, -400 + static_cast<int>(rng.next() % 800)));
       if (std::ilogb(a) + std::ilogb(b) < -960) b = std::ldexp(b, 500);
       const double p = std::fabs(a * b);
       switch (rng.next() % 4) {
         case 0:  // c from twice a*b to 2^70 times it
           c = with_sign(rng,
                         std::ldexp(p, 1 + static_cast<int>(rng.next() % 70)) * (1.0 + rng.unit()));
           break;
         case 1:  // |c| the double just above 2|a*b|, or 2|a*b| where a*b is a double
           c = with_sign(rng, std::nextafter(2.0 * p, HUGE_VAL));
           if (rng.next() & 1) {
             a = static_cast<double>(rng.next() % (1u << 26));
             c = with_sign(rng, 2.0 * std::fabs(a * b));
           }
           break;
         case 2: {  // c + a*b near a midpoint: a*b of 27 + 27 bits
           a = static_cast<double>((rng.next() % (1u << 26)) | (1u << 26) | 1u);
           b = with_sign(rng, std::ldexp(static_cast<double>((rng.next() % (1u << 26)) | 1u),
                                         -110 + static_cast<int>(rng.next() % 40)));
           c = with_sign(rng, std::ldexp(1.0 + rng.unit(), std::ilogb(a * b) + 2 +
                                                               static_cast<int>(rng.next() % 60)));
           if (rng.next() & 1) {
             // a*b = h (1 - j^2 2^-54), h half an ulp of c: t rounds onto h.
             const double j = static_cast<double>(1 + rng.next() % 1024);
             a = 1.0 + j * 0x1p-27;
             b = with_sign(rng, std::ldexp(1.0 - j * 0x1p-27, std::ilogb(c) - 53));
           }
           break;
         }
         default:  // a zero product
           a = with_sign(rng, 0.0);
           c = with_sign(rng, (rng.next() & 1) ? 0.0 : random_in_binade(rng, -20));
           break;
       }
     },
     [](double a, double b, double c) { return fused::fma_sum_larger<ScalarBits>(a, b, c); }},
    {"fma_exact_product: a*b a double (k C1 of the reductions)",
     [](SplitMix64& rng, double& a, double& b, double& c) {
       a = with_sign(rng, static_cast<double>(rng.next() % (1u << 20)));
       b = with_sign(rng, std::ldexp(static_cast<double>(rng.next() % (1ull << 33)),
                                     -32 - static_cast<int>(rng.next() % 80)));
       c = (rng.next() & 1)
               ? -(a * b) + with_sign(rng, random_in_binade(rng, -60))
               : with_sign(rng, random_in_binade(rng, static_cast<int>(rng.next() % 21)));
     },
     [](double a, double b, double c) { return fused::fma_exact_product<ScalarBits>(a, b, c); }},
    {"fma_exact_result: c - k (c/k rounded), k = 3 or 6 (the cube's remainder), and zeros",
     [](SplitMix64& rng, double& a, double& b, double& c) {
       c = with_sign(rng, random_in_binade(rng, -900 + static_cast<int>(rng.next() % 1800)));
       if (rng.next() % 16 == 0) c = with_sign(rng, 0.0);
       b = (rng.next() & 1) ? -6.0 : -3.0;
       a = c / -b;
     },
     [](double a, double b, double c) { return fused::fma_exact_result<ScalarBits>(a, b, c); }},
    {"fma_integer_times: an integer |k| <= 2^26 times a double (cancellations included)",
     [](SplitMix64& rng, double& a, double& b, double& c) {
       a = with_sign(rng, static_cast<double>(rng.next() % ((1u << 26) + 1)));
       b = with_sign(rng, random_in_binade(rng, -900 + static_cast<int>(rng.next() % 1800)));
       const double p = a * b;
       switch (rng.next() % 3) {
         case 0:  // c near -k*b: the sum cancels
           c = -p;
           for (int s = static_cast<int>(rng.next() % 5); s > 0; --s) {
             c = std::nextafter(c, (rng.next() & 1) ? -HUGE_VAL : HUGE_VAL);
           }
           break;
         case 1:  // c of any size about k*b's
           c = with_sign(rng, std::ldexp(1.0 + rng.unit(), std::ilogb(p == 0.0 ? 1.0 : p) - 80 +
                                                               static_cast<int>(rng.next() % 160)));
           break;
         default:  // c a tie of k*b's last place
           c = with_sign(rng, std::ldexp(1.0, std::ilogb(p == 0.0 ? 1.0 : p) - 53));
           break;
       }
       if (std::fabs(c) >= 0x1p1020 || std::fabs(p) >= 0x1p1020) c = 0.0;
       if (p != 0.0 && std::fabs(p) < 0x1p-960) a = 0.0;
     },
     [](double a, double b, double c) { return fused::fma_integer_times<ScalarBits>(a, b, c); }},
    {"fma_to_integer: a*b + 1.5*2^52, |a*b| < 2^50, a*b rounding onto half-integers",
     [](SplitMix64& rng, double& a, double& b, double& c) {
       b = with_sign(rng, random_in_binade(rng, -10 + static_cast<int>(rng.next() % 20)));
       const double h = static_cast<double>(rng.next() % (1ull << 40)) + 0.5;
       const double scale = std::ldexp(1.0, -static_cast<int>(rng.next() % 40));
       // a*b near the half-integer h scale: rounded, often h scale itself.
       a = with_sign(rng, h * scale / b);
       if (std::fabs(a * b) >= 0x1p50) a = 1.0;
       c = kShifter;
     },
     [](double a, double b, double c) { return fused::fma_to_integer<ScalarBits>(a, b, c); }},
};

// Hand rows at the edges of the ranges, whose plain product and sum differ
// from the fused result.
struct RangedRow {
  std::size_t operation;  // index into kRanged
  double a, b, c;
  const char* why;
};
const RangedRow kRangedRows[] = {
    {0, 0x1.0000002p+0, 0x1.0000004p-53, 1.0,
     "1 + 2^-53 (1 + 2^-26 + 2^-27 + 2^-53), just above half c's ulp: up"},
    {0, 0x1.0000002p+0, 0x1.ffffffcp-54, 0x1.0000000000001p+0,
     "c + 2^-53 (1 - 2^-54): t rounds onto half c's ulp, a midpoint the exact sum is below"},
    {0, 0x1.0000000000001p+0, 0x1.ffffffffffffep-1, 2.0,
     "|c| = 2 > 2|a*b| = 2 - 2^-103: c + a*b = 3 - 2^-104"},
    {0, 0.0, -1.0, -0.0, "a zero product: -0 + -0 is -0"},
    {1, 1048575.0, -0x1.921fb544p+0, 0x1.921fb1ab7e5b0p+20, "k C1 nearly cancelling x"},
    {2, 0x1.5555555555555p-3, -6.0, 1.0, "1 - 6 (1/6 rounded) = -2^-54, exact"},
    {3, 67108864.0, 0x1.fffffffffffffp-1, -67108864.0, "k = 2^26 against c = -k"},
    {3, -3.0, 0x1.5555555555555p-2, 1.0, "1 - 3 (1/3 rounded) = 2^-54, exact"},
    {3, 1048577.0, 0x1.3198a2e037073p-69, -0x1.3198a4ae6ce4ap-49, "k C3 against a c of its size"},
    {4, 0x1.0000000000001p-1, 0x1.fffffffffffffp+0, kShifter,
     "a*b = 1 + 2^-53 - 2^-105: to 1, not a tie"},
    {4, 0x1.8000000000001p+0, 1.0, kShifter, "1.5 + 2^-52: to 2, the plain sum too"},
    {4, 0x1.e7f9c1e980fa9p-3, 0x1.71547652b82fep+4, kShifter,
     "x 16/ln2 = 5.5 - 2.1e-17, rounded to 5.5: to 5, where the plain sum's tie goes to 6"},
};

TEST(FusedMultiplyAdd, EachRangedEmulationGivesTheInstructionsBits) {
  for (const RangedRow& r : kRangedRows) {
    SCOPED_TRACE(r.why);
    EXPECT_SAME_BITS(reference_fma(r.a, r.b, r.c), kRanged[r.operation].op(r.a, r.b, r.c));
  }
  SplitMix64 rng(20270104);
  for (const RangedOperation& o : kRanged) {
    for (std::size_t i = 0; i < kRandomOperands / 4; ++i) {
      double a, b, c;
      o.operands(rng, a, b, c);
      const double want = reference_fma(a, b, c);
      const double got = o.op(a, b, c);
      if (bits_of(got) != bits_of(want)) {
        ADD_FAILURE() << o.name << ": " << std::hexfloat << "fma(" << a << ", " << b << ", " << c
                      << ") = " << got << ", not " << want;
        break;
      }
    }
  }
}

}  // namespace
