// SPDX-License-Identifier: MIT
// The library's own math layer, written once as templates over a lane kit:
// e^x, cosh x, sinh x, sin x and cos x of a double (own.cpp) and of every
// lane of a vector (own_arrays_*.cpp, and the batch kernels of the unit and
// the functions), each lane through the very operations the scalar function
// applies, in the same order, each rounded once; a fused multiply-add is the
// kit's (L::fma, fused.h), the instruction or its exact emulation, so that
// it too gives one result on every target.
// Nothing depends on the target: table lookups and bit fields are exact, and
// every comparison and selection is written out (no Min or Max, whose NaN
// rules differ between instruction sets).
//
// A lane kit L gives, as functions (sizeless vectors have no operators):
// L::V and L::M; set, add, sub, mul, div, sqrt, fma (a*b + c rounded once) with
// kFusedInstruction (whether it is the CPU's), lt, le, gt, eq, both (and), either
// (or), select, abs, neg, copysign, any and all (some or every lane of a
// mask); low_bits(z, mask), the integer in the low bits of z's pattern as a
// double; bit(z, mask), where those bits are not all zero; lookup(table, z),
// table[j] per lane for j the low 4 bits of z's pattern (a table of 16);
// pow2(k), 2^k for integer-valued k in [-1022, 1023]; and reduce_large(x,
// large, rh, rl, q), which puts reduce_half_pi_large's reduction of the
// lanes `large` of x into rh, rl and q (as kShifter + k mod 4, the form
// circular_reduction gives).
//
// Where every lane of a vector (or the one double) takes the ordinary path,
// a template skips the selections of the others, and where its lanes agree
// it computes only the branch they take: the bits are those of the full
// path either way, and the scalar functions pay only for their own path.
//
// Special values are taken apart first: every lane computes the main path on
// a harmless argument (0, or a clamped one), so no lane raises a flag its
// own value does not call for; the special results are selected at the end.
#ifndef TAVRIN_LAYER_STEPS_H
#define TAVRIN_LAYER_STEPS_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fused.h"
#include "layer_tables.h"
#include "reduce_large.h"

// Every template below is inlined into its caller whatever the compiler's
// estimate of its size: GCC 12 kept some (exp_parts, estrin, reduce_medium)
// as calls whose parts went through memory, about a fifth of the vector
// exp's time (bench_layer, Zen 5). Inlining keeps the bits: the operations
// and their order are the same.
// (Not under GCC's address and thread sanitizers, which take tens of
// minutes over the forced inlining of these kernels: the layer's array forms compiled
// in 44 s without it, against more than 28 minutes with it; the operations,
// their order and the bits are the same either way.)
#if defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define TAVRIN_LAYER_INLINE inline __attribute__((always_inline))
#else
#define TAVRIN_LAYER_INLINE inline
#endif

namespace tavrin_layer {

// Bit-exact constants, each checked against its bit pattern at compile time.
#if defined(__GNUC__) || defined(__clang__)
#define TAVRIN_LAYER_BITS_ARE(value, bits) \
  static_assert(__builtin_bit_cast(std::uint64_t, value) == (bits), #value)
#else
#define TAVRIN_LAYER_BITS_ARE(value, bits) static_assert(sizeof(value) == 8, #value)
#endif

// 0x4338000000000000 = 1.5 * 2^52: x*c + kShifter is a double of [2^52,
// 2^53) whose ulp is 1, so it holds c*x rounded to an integer k (for |k| <
// 2^51), and the low bits of its pattern are k modulo a power of two, in
// every rounding mode.
constexpr double kShifter = 0x1.8p+52;
TAVRIN_LAYER_BITS_ARE(kShifter, 0x4338000000000000u);
// kShifter + 1023, for pow2: 0x43380000000003FF.
constexpr double kPow2Shifter = 0x1.80000000003ffp+52;
TAVRIN_LAYER_BITS_ARE(kPow2Shifter, 0x43380000000003FFu);
// 2^52, whose pattern ORed with a small integer j is the double 2^52 + j:
// 0x4330000000000000.
constexpr double kTwo52 = 0x1p52;
TAVRIN_LAYER_BITS_ARE(kTwo52, 0x4330000000000000u);

// ---- the exponential --------------------------------------------------------

// 16 / ln 2, 0x40371547652B82FE = 23.083120654223414.
constexpr double kInvLn2Over16 = 0x1.71547652b82fep+4;
TAVRIN_LAYER_BITS_ARE(kInvLn2Over16, 0x40371547652B82FEu);
// ln 2 / 16 in two parts (Cody and Waite): the high part has 37 significant
// bits, so k*kLn2Over16High is exact for |k| < 2^16 (here |k| <= 17220),
// and so is x - k*kLn2Over16High (Sterbenz). The low part leaves 6.3e-30.
// 0x3FA62E42FEFA0000 = 0.04332169878489367
constexpr double kLn2Over16High = 0x1.62e42fefap-5;
TAVRIN_LAYER_BITS_ARE(kLn2Over16High, 0x3FA62E42FEFA0000u);
// 0x3D3CF79ABC9E3B3A = 1.0291218489310676e-13
constexpr double kLn2Over16Low = 0x1.cf79abc9e3b3ap-44;
TAVRIN_LAYER_BITS_ARE(kLn2Over16Low, 0x3D3CF79ABC9E3B3Au);

// The arguments are clamped to [kExpClampLow, kExpClampHigh] before the
// reduction: below, e^x < 2^-1076 rounds to 0 as e^-746 does; above, e^x/2
// overflows as e^710.75/2 does (cosh and sinh overflow from
// 710.4758600739439, e^x from 709.782712893384), and k stays at most 1025,
// so that exp_scale's powers of two are finite. 0xC087500000000000 = -746.0,
// 0x4086360000000000 = 710.75
constexpr double kExpClampLow = -746.0;
TAVRIN_LAYER_BITS_ARE(kExpClampLow, 0xC087500000000000u);
constexpr double kExpClampHigh = 710.75;
TAVRIN_LAYER_BITS_ARE(kExpClampHigh, 0x4086360000000000u);

// Below this |x| e^x rounds to 1 + x, and 1 + x is taken as it stands (the
// polynomial's x*x could underflow). 0x3C90000000000000 = 2^-54
constexpr double kExpLinear = 0x1p-54;
TAVRIN_LAYER_BITS_ARE(kExpLinear, 0x3C90000000000000u);

// Up to this |x| e^x is a normal double and k is in [-1022, 1021], so that
// 2^k is one power of two: 0x4086200000000000 = 708.0.
constexpr double kExpOrdinary = 708.0;
TAVRIN_LAYER_BITS_ARE(kExpOrdinary, 0x4086200000000000u);

// Taylor coefficients of e^r - 1 - r over r^2, 1/2 to 1/8! (the sine's and
// cosine's kernels share those from 1/720), for |r| <= ln 2 / 32 + 2^-60:
// the first term left out, r^9/9!, is below 2^-68 of e^r.
// 1/2, 1/6, 1/24, 1/120 rounded: 0x3FE0000000000000, 0x3FC5555555555555,
// 0x3FA5555555555555, 0x3F81111111111111
constexpr double kExp2 = 0.5;
TAVRIN_LAYER_BITS_ARE(kExp2, 0x3FE0000000000000u);
constexpr double kExp3 = 0x1.5555555555555p-3;
TAVRIN_LAYER_BITS_ARE(kExp3, 0x3FC5555555555555u);
constexpr double kExp4 = 0x1.5555555555555p-5;
TAVRIN_LAYER_BITS_ARE(kExp4, 0x3FA5555555555555u);
constexpr double kExp5 = 0x1.1111111111111p-7;
TAVRIN_LAYER_BITS_ARE(kExp5, 0x3F81111111111111u);

// ---- cosh and sinh ---------------------------------------------------------

// Below this |x| cosh x rounds to 1 and sinh x to x (x^2/6 < 2^-55).
// 0x3E40000000000000 = 2^-27
constexpr double kHyperbolicLinear = 0x1p-27;
TAVRIN_LAYER_BITS_ARE(kHyperbolicLinear, 0x3E40000000000000u);
// Below this |x| sinh x is its Taylor polynomial (the tail x^3/6 + ... is
// under 8% of the sum); from it, (e^x - e^-x)/2 in double-double, where
// the difference loses under two bits. 0x3FE0000000000000 = 0.5
constexpr double kSinhTaylor = 0.5;
TAVRIN_LAYER_BITS_ARE(kSinhTaylor, 0x3FE0000000000000u);
// Above this |x| e^-|x| is below 2^-63 of e^|x|: cosh and sinh are e^|x|/2.
// 0x4036000000000000 = 22.0
constexpr double kHyperbolicOneSided = 22.0;
TAVRIN_LAYER_BITS_ARE(kHyperbolicOneSided, 0x4036000000000000u);
// 1/3!, 1/5!, ..., 1/15! rounded, for sinh x = x + x^3/3! + ...; the first
// left out, x^17/17!, is below 2^-64 of sinh x for |x| < 1/2.
// 0x3FC5555555555555, 0x3F81111111111111, 0x3F2A01A01A01A01A,
// 0x3EC71DE3A556C734, 0x3E5AE64567F544E4, 0x3DE6124613A86D09,
// 0x3D6AE7F3E733B81F
constexpr double kInvFact3 = 0x1.5555555555555p-3;
TAVRIN_LAYER_BITS_ARE(kInvFact3, 0x3FC5555555555555u);
constexpr double kInvFact5 = 0x1.1111111111111p-7;
TAVRIN_LAYER_BITS_ARE(kInvFact5, 0x3F81111111111111u);
constexpr double kInvFact7 = 0x1.a01a01a01a01ap-13;
TAVRIN_LAYER_BITS_ARE(kInvFact7, 0x3F2A01A01A01A01Au);
constexpr double kInvFact9 = 0x1.71de3a556c734p-19;
TAVRIN_LAYER_BITS_ARE(kInvFact9, 0x3EC71DE3A556C734u);
constexpr double kInvFact11 = 0x1.ae64567f544e4p-26;
TAVRIN_LAYER_BITS_ARE(kInvFact11, 0x3E5AE64567F544E4u);
constexpr double kInvFact13 = 0x1.6124613a86d09p-33;
TAVRIN_LAYER_BITS_ARE(kInvFact13, 0x3DE6124613A86D09u);
constexpr double kInvFact15 = 0x1.ae7f3e733b81fp-41;
TAVRIN_LAYER_BITS_ARE(kInvFact15, 0x3D6AE7F3E733B81Fu);
// 1/17! and 1/19! for the sine's kernel: 0x3CE952C77030AD4A,
// 0x3C62F49B46814157
constexpr double kInvFact17 = 0x1.952c77030ad4ap-49;
TAVRIN_LAYER_BITS_ARE(kInvFact17, 0x3CE952C77030AD4Au);
constexpr double kInvFact19 = 0x1.2f49b46814157p-57;
TAVRIN_LAYER_BITS_ARE(kInvFact19, 0x3C62F49B46814157u);
// 1/4!, 1/6!, ..., 1/18! rounded, for the cosine's kernel: 0x3FA5555555555555,
// 0x3F56C16C16C16C17, 0x3EFA01A01A01A01A, 0x3E927E4FB7789F5C,
// 0x3E21EED8EFF8D898, 0x3DA93974A8C07C9D, 0x3D2AE7F3E733B81F,
// 0x3CA6827863B97D97
constexpr double kInvFact4 = 0x1.5555555555555p-5;
TAVRIN_LAYER_BITS_ARE(kInvFact4, 0x3FA5555555555555u);
constexpr double kInvFact6 = 0x1.6c16c16c16c17p-10;
TAVRIN_LAYER_BITS_ARE(kInvFact6, 0x3F56C16C16C16C17u);
constexpr double kInvFact8 = 0x1.a01a01a01a01ap-16;
TAVRIN_LAYER_BITS_ARE(kInvFact8, 0x3EFA01A01A01A01Au);
constexpr double kInvFact10 = 0x1.27e4fb7789f5cp-22;
TAVRIN_LAYER_BITS_ARE(kInvFact10, 0x3E927E4FB7789F5Cu);
constexpr double kInvFact12 = 0x1.1eed8eff8d898p-29;
TAVRIN_LAYER_BITS_ARE(kInvFact12, 0x3E21EED8EFF8D898u);
constexpr double kInvFact14 = 0x1.93974a8c07c9dp-37;
TAVRIN_LAYER_BITS_ARE(kInvFact14, 0x3DA93974A8C07C9Du);
constexpr double kInvFact16 = 0x1.ae7f3e733b81fp-45;
TAVRIN_LAYER_BITS_ARE(kInvFact16, 0x3D2AE7F3E733B81Fu);
constexpr double kInvFact18 = 0x1.6827863b97d97p-53;
TAVRIN_LAYER_BITS_ARE(kInvFact18, 0x3CA6827863B97D97u);

// ---- the circular functions ------------------------------------------------

// 2/pi rounded, 0x3FE45F306DC9C883 = 0.63661977236758138.
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
TAVRIN_LAYER_BITS_ARE(kTwoOverPi, 0x3FE45F306DC9C883u);
// pi/2 in four parts (Cody and Waite), each the rest rounded: three of 33
// significant bits, so k*C1, k*C2 and k*C3 are exact for |k| < 2^20, and a
// full one; together within 7.4e-49 of pi/2.
// C1 = 0x3FF921FB54400000 = 1.5707963267341256
constexpr double kHalfPi1 = 0x1.921fb544p+0;
TAVRIN_LAYER_BITS_ARE(kHalfPi1, 0x3FF921FB54400000u);
// C2 = 0x3DD0B4611A600000 = 6.077100506303966e-11
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
TAVRIN_LAYER_BITS_ARE(kHalfPi2, 0x3DD0B4611A600000u);
// C3 = 0x3BA3198A2E000000 = 2.0222662487111665e-21
constexpr double kHalfPi3 = 0x1.3198a2ep-69;
TAVRIN_LAYER_BITS_ARE(kHalfPi3, 0x3BA3198A2E000000u);
// C3 rounded to 53 bits, pi/2 - C1 - C2 to within 1.0e-37:
// 0x3BA3198A2E037073 = 2.0222662487959506e-21
constexpr double kHalfPi3Full = 0x1.3198a2e037073p-69;
TAVRIN_LAYER_BITS_ARE(kHalfPi3Full, 0x3BA3198A2E037073u);
// Below this |rh| (with k != 0) the short reduction gives way to the four
// parts: 0x3F30000000000000 = 2^-12.
constexpr double kReductionTight = 0x1p-12;
TAVRIN_LAYER_BITS_ARE(kReductionTight, 0x3F30000000000000u);
// Beyond this |rh| k was rounded the wrong way (in a directed rounding
// mode): pi/4 + 2^-20, 0x3FE921FB64442D18 (above the 2^-33 by which a
// quotient rounded to nearest can carry rh past pi/4).
constexpr double kQuarterPiBeyond = 0x1.921fb64442d18p-1;
TAVRIN_LAYER_BITS_ARE(kQuarterPiBeyond, 0x3FE921FB64442D18u);
// C4 = 0x397B839A252049C1 = 8.4784276603688996e-32
constexpr double kHalfPi4 = 0x1.b839a252049c1p-104;
TAVRIN_LAYER_BITS_ARE(kHalfPi4, 0x397B839A252049C1u);
// Below this |x| the reduction is Cody and Waite's with the four parts
// (k = x*2/pi rounded stays below 2^20); from it, reduce_half_pi_large.
// 0x4130000000000000 = 2^20
constexpr double kMediumLimit = 0x1p20;
TAVRIN_LAYER_BITS_ARE(kMediumLimit, 0x4130000000000000u);
// pi/2 = kHalfPiHigh + kHalfPiLow to 2^-110, for reduce_half_pi_large and
// its vector form: 0x3FF921FB54442D18 = 1.5707963267948966,
// 0x3C91A62633145C07 = 6.123233995736766e-17.
constexpr double kHalfPiHigh = 0x1.921fb54442d18p+0;
TAVRIN_LAYER_BITS_ARE(kHalfPiHigh, 0x3FF921FB54442D18u);
constexpr double kHalfPiLow = 0x1.1a62633145c07p-54;
TAVRIN_LAYER_BITS_ARE(kHalfPiLow, 0x3C91A62633145C07u);
// Below this |x| sin x rounds to x and cos x to 1 (x^2/2 < 2^-55).
// 0x3E40000000000000 = 2^-27
constexpr double kCircularLinear = 0x1p-27;
TAVRIN_LAYER_BITS_ARE(kCircularLinear, 0x3E40000000000000u);

// The lane kit of a single double, where this header is first read outside
// the targets' loop of foreach_target.h (the scalar code's; its fused
// operation's emulation is emitted for scalar code there).
#if !defined(HWY_NAMESPACE)
struct ScalarLanes : tavrin_fused::ScalarBits {
  // The quiet comparisons (lt is the ground floor's): a NaN operand gives
  // false without the invalid flag that the relational operators raise.
  static bool le(double a, double b) { return std::islessequal(a, b); }
  static bool gt(double a, double b) { return std::isgreater(a, b); }
  static double sqrt(double v) { return std::sqrt(v); }
  static double copysign(double magnitude, double sign) { return std::copysign(magnitude, sign); }
  static bool all(bool m) { return m; }
  // a*b + c rounded once (fused.h): the instruction where this compilation
  // has one, else its exact emulation.
  static constexpr bool kFusedInstruction = TAVRIN_SCALAR_FMA_INSTRUCTION != 0;
  static double fma(double a, double b, double c) { return tavrin_fused::fma(a, b, c); }
  // The masked bits are a small integer: its conversion (as a signed one,
  // a single instruction) is exact.
  static double low_bits(double z, std::uint64_t mask) {
    return static_cast<double>(static_cast<std::int64_t>(bits(z) & mask));
  }
  static bool bit(double z, std::uint64_t mask) { return (bits(z) & mask) != 0; }
  static double lookup(const double* table, double z) { return table[bits(z) & 15u]; }
  // (k + kPow2Shifter) holds k + 1023 in its low 12 bits (k is an integer
  // in [-1022, 1023]); shifted into the exponent field, they are 2^k.
  static double pow2(double k) {
    const std::uint64_t u = bits(k + kPow2Shifter) << 52;
    double p;
    std::memcpy(&p, &u, sizeof p);
    return p;
  }
  // 2^k for z = kShifter + 16k + j (j in [0, 16), k in [-1022, 1023]), as
  // exp_parts rounds it: z's pattern is kShifter's (a multiple of 16) plus
  // 16k + j, so shifted right by 4 it is kShifter's/16 (whose low 12 bits
  // are 0) plus k; those low 12 bits shifted into the exponent field, plus
  // 1023 there (modulo 2^64), are 2^k's.
  static double pow2_sixteenths(double z) {
    const std::uint64_t u = ((bits(z) >> 4) << 52) + (std::uint64_t{1023} << 52);
    double p;
    std::memcpy(&p, &u, sizeof p);
    return p;
  }
  static void reduce_large(double x, bool large, double& rh, double& rl, double& q) {
    if (large) q = kShifter + reduce_half_pi_large(x, &rh, &rl);
  }
};
#endif

}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_STEPS_H

// ---- the templates, once per instruction set ---------------------------

#if defined(HWY_NAMESPACE)  // after hwy/highway.h: once per target
#if defined(TAVRIN_LAYER_STEPS_TEMPLATES) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LAYER_STEPS_TEMPLATES
#undef TAVRIN_LAYER_STEPS_TEMPLATES
#else
#define TAVRIN_LAYER_STEPS_TEMPLATES
#endif
#define TAVRIN_LAYER_STEPS_EMIT
#endif
#elif !defined(TAVRIN_LAYER_STEPS_SCALAR)
#define TAVRIN_LAYER_STEPS_SCALAR
#define TAVRIN_LAYER_STEPS_EMIT
#endif

#ifdef TAVRIN_LAYER_STEPS_EMIT
#undef TAVRIN_LAYER_STEPS_EMIT

#include "fused.h"  // its templates for the same target

#ifdef HWY_NAMESPACE
HWY_BEFORE_NAMESPACE();
#define TAVRIN_LAYER_STEPS_NAMESPACE HWY_NAMESPACE
#else
#define TAVRIN_LAYER_STEPS_NAMESPACE scalar
#endif

namespace tavrin_layer {
namespace TAVRIN_LAYER_STEPS_NAMESPACE {

// ---- exact transformations (round to nearest) -------------------------------

// The rounding error of a sum and the exact product (fused.h).
using tavrin_fused::TAVRIN_LAYER_STEPS_NAMESPACE::exact_product;
using tavrin_fused::TAVRIN_LAYER_STEPS_NAMESPACE::sum_error;
// The fused operation where its operands' ranges are known (fused.h): the
// same bits as L::fma, cheaper where the kit emulates it.
using tavrin_fused::TAVRIN_LAYER_STEPS_NAMESPACE::fma_exact_product;
using tavrin_fused::TAVRIN_LAYER_STEPS_NAMESPACE::fma_exact_result;
using tavrin_fused::TAVRIN_LAYER_STEPS_NAMESPACE::fma_integer_times;
using tavrin_fused::TAVRIN_LAYER_STEPS_NAMESPACE::fma_sum_larger;
using tavrin_fused::TAVRIN_LAYER_STEPS_NAMESPACE::fma_to_integer;

// c0 + c1 z + ... + c(N-1) z^(N-1), N = 7 or 8, by Estrin's scheme: pairs
// c_i + c_(i+1) z (c6 alone where N = 7), combined with z^2 and z^4, each
// step one fused operation, for a dependency chain of four steps rather
// than Horner's N - 1. The terms beyond c0 are below z/6 of the sum in each
// use here, so that their roundings stay well under the leading one's. The
// fused operands: z, z^2 and z^4 at least 2^-504 (z is a square of at least
// 2^-126, or 0) and at most 1, every partial sum at most 2.
// In every step the sum is the larger (fma_sum_larger): each use has |c[i+1]|
// <= |c[i]|/3 (the least ratio, exp's 1/6 over 1/2) and z <= 1, so that
// |z c[i+1]| <= |c[i]|/3 with each pair between 2/3 and 4/3 of its first
// coefficient; then |z^2 p67| <= (4/3)|c6| < (2/3)|c4| <= |p45| and |z^4
// (p45 + z^2 p67)| <= 2|c4| < (2/3)|c0| <= |p01|.
template <class L, std::size_t N>
TAVRIN_LAYER_INLINE typename L::V estrin(typename L::V z, const double (&c)[N]) {
  static_assert(N == 7 || N == 8, "seven or eight coefficients");
  using V = typename L::V;
  const V z2 = L::mul(z, z);
  const V z4 = L::mul(z2, z2);
  const V p01 = fma_sum_larger<L>(z, L::set(c[1]), L::set(c[0]));
  const V p23 = fma_sum_larger<L>(z, L::set(c[3]), L::set(c[2]));
  const V p45 = fma_sum_larger<L>(z, L::set(c[5]), L::set(c[4]));
  V p67 = L::set(c[6]);
  if constexpr (N == 8) p67 = fma_sum_larger<L>(z, L::set(c[N - 1]), p67);
  return fma_sum_larger<L>(z4, fma_sum_larger<L>(z2, p67, p45), fma_sum_larger<L>(z2, p23, p01));
}

// The odd series r + sign r^3/6 + r^5 P(z) of r = rh + rl (sin r for sign
// = -1, sinh for +1), given rh^2 = z + zl exactly, with r^3/6 in
// double-double: z rh = c + cl exactly, so that r^3 = c + (cl + zl rh + 3 z
// rl) to 2^-100 of it; c/6 = B + (c - 6B)/6 with B rounded and c - 6B exact
// (one fused operation, fma_exact_result: it is a few ulps of c and a
// multiple of 2 ulp(B), and 6B is within a factor 2 of c);
// rh + sign B by Fast2Sum (|B| < |rh|/6); r^5 P = c z P fused with the low
// parts, P by Estrin's scheme. The fused operands: rh 0 or at least 2^-63
// (rh^2 >= 2^-126) and below 1, rl below 2^-52 rh.
template <class L, int kSign, std::size_t N>
TAVRIN_LAYER_INLINE typename L::V odd_series(typename L::V rh, typename L::V rl, typename L::V z,
                                             typename L::V zl, const double (&p)[N]) {
  using V = typename L::V;
  V c, cl;
  exact_product<L>(z, rh, c, cl);
  const V cube_low = L::add(cl, L::fma(zl, rh, L::mul(L::mul(z, L::set(3.0)), rl)));
  const V b = L::mul(c, L::set(kInvFact3));
  const V b_low =
      L::mul(L::add(fma_exact_result<L>(b, L::set(-6.0), c), cube_low), L::set(kInvFact3));
  const V sb = kSign < 0 ? L::neg(b) : b;
  const V s = L::add(rh, sb);
  const V s_low = L::add(L::sub(rh, s), sb);
  const V tail = kSign < 0 ? L::sub(L::add(s_low, rl), b_low) : L::add(L::add(s_low, rl), b_low);
  return L::add(s, L::fma(c, L::mul(z, estrin<L>(z, p)), tail));
}

// The even series 1 + sign z/2 + z^2 Q(z) of r = rh + rl (cos r for sign =
// -1, cosh for +1), given rh^2 = z + zl exactly: w = 1 + sign z/2 and its
// rounding (1 - w) + sign z/2 recovered exactly (1 - w by Sterbenz, and the
// second sum is the rounding error of the first, a double); z^2 Q fused
// with sign (rh rl + zl/2), the rest of sign r^2/2, Q by Estrin's scheme.
// The fused operands as for odd_series.
template <class L, int kSign, std::size_t N>
TAVRIN_LAYER_INLINE typename L::V even_series(typename L::V rh, typename L::V rl, typename L::V z,
                                              typename L::V zl, const double (&q)[N]) {
  using V = typename L::V;
  const V poly = estrin<L>(z, q);
  const V hz = L::mul(z, L::set(0.5 * kSign));
  const V w = L::add(L::set(1.0), hz);
  const V rounding = L::add(L::sub(L::set(1.0), w), hz);
  const V srh = kSign < 0 ? L::neg(rh) : rh;
  const V low = L::fma(srh, rl, L::mul(zl, L::set(0.5 * kSign)));
  return L::add(w, L::add(rounding, L::fma(L::mul(z, z), poly, low)));
}

// ---- e^x --------------------------------------------------------------------

// e^x = 2^k (th + tail) for x in [kExpClampLow, kExpClampHigh], with
// |tail| < 2^-5.5 th. x = (16 k + j) ln2/16 + r, |r| <= ln 2/32 (j the low
// bits of z, which holds x*16/ln2 rounded), e^x = 2^k 2^(j/16) e^r,
// 2^(j/16) = th + tl from the table (tl within 2^-107 of the rest). z is
// x 16/ln2 + kShifter rounded once; r = (x - kd C_high) - kd C_low, the
// first fused operation exact (kd C_high is, and so is the difference, by
// Sterbenz), the second rounding once: 2^-59 absolute. e^r - 1 = p to 2^-62
// relative, as r + r^2 P(r) with P by Estrin's scheme; tail = th p + tl,
// fused. th + tail is within about 2^-57 of e^x 2^-k (r's rounding, and
// those of p and th p, each up to 2% of the result), so that one more
// rounding gives e^x within 0.55 ulp. The fused operands: |x| <= 746, |kd|
// <= 17220, r and p 0 or at least 2^-70 and at most 0.022, th in [1, 2).
template <class L>
TAVRIN_LAYER_INLINE void exp_parts_of(typename L::V x, typename L::V& th, typename L::V& tail,
                                      typename L::V& z) {
  using V = typename L::V;
  // |x 16/ln2| <= 17220 (fma_to_integer's range); kd C_high is exact; kd is
  // an integer below 2^15 (fma_integer_times); |r^2 poly| < |r|/80.
  z = fma_to_integer<L>(x, L::set(kInvLn2Over16), L::set(kShifter));
  // -kd, exactly (z and kShifter are within a factor 2: Sterbenz); +0 where
  // kd is 0, which leaves r = x as -0 would for every x but 0, and x = 0
  // only stands in for lanes whose results are selected apart.
  const V nkd = L::sub(L::set(kShifter), z);
  const V r = fma_integer_times<L>(nkd, kLn2Over16Low,
                                   fma_exact_product<L>(nkd, L::set(kLn2Over16High), x));
  const V poly = estrin<L>(r, {kExp2, kExp3, kExp4, kExp5, kInvFact6, kInvFact7, kInvFact8});
  const V p = fma_sum_larger<L>(L::mul(r, r), poly, r);
  th = L::lookup(kExp2High, z);
  tail = L::fma(th, p, L::lookup(kExp2Low, z));
}

// exp_parts_of with k = (z - kShifter - j)/16 (exact) for 2^k, where the
// caller scales by a product (the ordinary exp takes 2^k from z's bits
// instead: pow2_sixteenths, the same power in three integer operations).
template <class L>
TAVRIN_LAYER_INLINE void exp_parts(typename L::V x, typename L::V& th, typename L::V& tail,
                                   typename L::V& k) {
  typename L::V z;
  exp_parts_of<L>(x, th, tail, z);
  k = L::mul(L::sub(L::sub(z, L::set(kShifter)), L::low_bits(z, 15u)), L::set(0x1p-4));
}

// s 2^k for integer-valued k in [-1077, 1025]: s 2^(k - k2) is exact, and
// the product with 2^k2 (4, or 2^-64 where k < 0) rounds once, into the
// subnormals or to infinity where the result does. Where the result is
// normal this is s 2^k.
template <class L>
TAVRIN_LAYER_INLINE typename L::V exp_scale(typename L::V s, typename L::V k) {
  using V = typename L::V;
  const V k2 = L::select(L::lt(k, L::set(0.0)), L::set(-64.0), L::set(2.0));
  return L::mul(L::mul(s, L::pow2(L::sub(k, k2))), L::pow2(k2));
}

// x clamped to [kExpClampLow, kExpClampHigh], and 0 where it is not finite
// (whose results are selected apart) or below `linear` in magnitude.
template <class L>
TAVRIN_LAYER_INLINE typename L::V exp_argument(typename L::V x, typename L::M finite,
                                               double linear) {
  using V = typename L::V;
  V c = L::select(L::gt(x, L::set(kExpClampHigh)), L::set(kExpClampHigh), x);
  c = L::select(L::lt(c, L::set(kExpClampLow)), L::set(kExpClampLow), c);
  return L::select(L::both(finite, L::le(L::set(linear), L::abs(x))), c, L::set(0.0));
}

// Whether every lane of x is ordinary for the exponential: kExpLinear <= |x|
// <= kExpOrdinary (false for NaN).
template <class L>
TAVRIN_LAYER_INLINE bool exp_all_ordinary(typename L::V ax) {
  return L::all(L::both(L::le(L::set(kExpLinear), ax), L::le(ax, L::set(kExpOrdinary))));
}

// e^x.
// Method: exp_parts, then th + tail scaled by 2^k.
// Special cases: +inf -> +inf, -inf -> +0, NaN -> NaN, without flags (but
//   invalid for a signalling NaN); e^x rounds to +inf from
//   709.782712893384 (overflow) and to 0 below -745.1332191019412; |x| <
//   2^-54 -> 1 + x.
// Accuracy (layer_report, 10^7 arguments per range): 0.55 ulp where the
//   result is normal (0.5492); 0.76 where it is subnormal, th + tail being
//   rounded before the scaling rounds it again; within 1.14 ulp in the
//   directed rounding modes.
template <class L>
TAVRIN_LAYER_INLINE typename L::V exp(typename L::V x) {
  using V = typename L::V;
  using M = typename L::M;
  V th, tail, k;
  if (exp_all_ordinary<L>(L::abs(x))) {
    // 2^k straight from z's bits, with the bits of pow2(k).
    V z;
    exp_parts_of<L>(x, th, tail, z);
    return L::mul(L::add(th, tail), L::pow2_sixteenths(z));
  }
  const M finite = L::lt(L::abs(x), L::set(HUGE_VAL));
  const M linear = L::lt(L::abs(x), L::set(kExpLinear));
  exp_parts<L>(exp_argument<L>(x, finite, kExpLinear), th, tail, k);
  V y = exp_scale<L>(L::add(th, tail), k);
  y = L::select(linear, L::add(L::set(1.0), x), y);
  // x + 0 is NaN for a NaN (invalid for a signalling one) and, unlike x + x,
  // never overflows in the lanes whose value is not kept.
  const V special =
      L::select(L::gt(x, L::set(0.0)), x,
                L::select(L::lt(x, L::set(0.0)), L::set(0.0), L::add(x, L::set(0.0))));
  return L::select(finite, y, special);
}

// ---- cosh x and sinh x -------------------------------------------------------

// e^a and e^-a for a = |x| <= kHyperbolicOneSided, as double-doubles h + l
// and ih + il: h + l = 2^k (th + tail) exactly renormalised, ih = 1/h
// rounded, il from h ih = p + e exactly: 1/(h + l) = ih (1 - (p - 1) - e -
// l ih) to 2^-100, the last product fused (|l| below 2^-52 h, or 0; ih in
// [2^-32, 1]).
template <class L>
TAVRIN_LAYER_INLINE void exp_both_ways(typename L::V th, typename L::V tail, typename L::V k,
                                       typename L::V& h, typename L::V& l, typename L::V& ih,
                                       typename L::V& il) {
  using V = typename L::V;
  const V s = L::add(th, tail);
  const V scale = L::pow2(k);
  h = L::mul(s, scale);
  l = L::mul(L::add(L::sub(th, s), tail), scale);
  ih = L::div(L::set(1.0), h);
  V p, e;
  exact_product<L>(h, ih, p, e);
  il = L::mul(ih, L::fma(L::neg(l), ih, L::sub(L::sub(L::set(1.0), p), e)));
}

// The hyperbolic functions' exponentials of a = |x| (taken as 0 where x is
// not finite or a is below kHyperbolicLinear): e^a/2 for a beyond
// kHyperbolicOneSided (far), and (e^a + sign e^-a)/2 below it in
// double-double, the sum rounded once (near), sign = +1 for cosh (into c,
// where kCosh) and -1 for sinh (into s, where kSinh); far or near as every
// lane needs. Both share one exp_parts and one exp_both_ways, so that the
// pair costs one exponential and gives the bits of each alone. The far sinh
// takes the sign of x before its last product, so that a directed rounding
// mode rounds the signed result (sinh -710.5 upward is -DBL_MAX, not -inf).
template <class L>
TAVRIN_LAYER_INLINE typename L::V near_hyperbolic(double sign, typename L::V h, typename L::V l,
                                                  typename L::V ih, typename L::V il) {
  using V = typename L::V;
  const V sih = L::mul(L::set(sign), ih);
  const V d = L::add(h, sih);
  return L::mul(L::set(0.5),
                L::add(d, L::add(sum_error<L>(h, sih, d), L::add(l, L::mul(L::set(sign), il)))));
}

template <class L, bool kCosh, bool kSinh>
TAVRIN_LAYER_INLINE void hyperbolic_from_exp(typename L::V a, typename L::M finite, typename L::V x,
                                             typename L::V& c, typename L::V& s) {
  using V = typename L::V;
  using M = typename L::M;
  V th, tail, k;
  exp_parts<L>(exp_argument<L>(a, finite, kHyperbolicLinear), th, tail, k);
  const M far = L::gt(a, L::set(kHyperbolicOneSided));
  V far_c = L::set(0.0);
  V far_s = L::set(0.0);
  if (L::any(far)) {
    const V e = L::add(th, tail);
    const V km1 = L::sub(k, L::set(1.0));
    if constexpr (kCosh) far_c = exp_scale<L>(e, km1);
    if constexpr (kSinh) {
      // The sign as a factor of +-1 (exact), which a compiler cannot move
      // past the rounding products as it may move a copysign or a negation.
      const V unit = L::select(L::lt(x, L::set(0.0)), L::set(-1.0), L::set(1.0));
      far_s = exp_scale<L>(L::mul(e, unit), km1);
    }
  }
  if (L::all(far)) {
    c = far_c;
    s = far_s;
    return;
  }
  V h, l, ih, il;
  exp_both_ways<L>(th, tail, L::select(far, L::set(0.0), k), h, l, ih, il);
  if constexpr (kCosh) c = L::select(far, far_c, near_hyperbolic<L>(1.0, h, l, ih, il));
  if constexpr (kSinh) s = L::select(far, far_s, near_hyperbolic<L>(-1.0, h, l, ih, il));
}

// cosh x (into c, where kCosh) and |sinh x| with the sign of x beyond 22
// (into s, where kSinh) for a = |x|: the Taylor polynomials below 1/2 (on 0
// in the other lanes), hyperbolic_from_exp beyond, each where a lane needs
// it.
template <class L, bool kCosh, bool kSinh>
TAVRIN_LAYER_INLINE void hyperbolic(typename L::V a, typename L::M finite, typename L::V x,
                                    typename L::V& c, typename L::V& s) {
  using V = typename L::V;
  using M = typename L::M;
  const M series = L::lt(a, L::set(kSinhTaylor));
  V series_c = L::set(0.0);
  V series_s = L::set(0.0);
  if (L::any(series)) {
    // The series on 0 where the lane is not below 1/2 or is linear (t^2
    // could underflow).
    // Their Taylor polynomials, 1 + z/2 + z^2 C(z) and t + t^3/6 + t^5 S(z)
    // for t^2 = z + zl (the first terms left out, t^18/18! and t^19/19!, are
    // below 2^-70 of the sum), as the circular kernels have them: 0.50 ulp.
    const V t = L::select(L::both(series, L::le(L::set(kHyperbolicLinear), a)), a, L::set(0.0));
    V z, zl;
    exact_product<L>(t, t, z, zl);
    const V zero = L::set(0.0);
    if constexpr (kCosh) {
      series_c = even_series<L, 1>(
          t, zero, z, zl,
          {kInvFact4, kInvFact6, kInvFact8, kInvFact10, kInvFact12, kInvFact14, kInvFact16});
    }
    if constexpr (kSinh) {
      series_s = odd_series<L, 1>(
          t, zero, z, zl,
          {kInvFact5, kInvFact7, kInvFact9, kInvFact11, kInvFact13, kInvFact15, kInvFact17});
    }
    if (L::all(series)) {
      c = series_c;
      s = series_s;
      return;
    }
  }
  V exp_c, exp_s;
  hyperbolic_from_exp<L, kCosh, kSinh>(a, finite, x, exp_c, exp_s);
  if constexpr (kCosh) c = L::select(series, series_c, exp_c);
  if constexpr (kSinh) s = L::select(series, series_s, exp_s);
}

// cosh x into c (where kCosh) and sinh x into s (where kSinh) from
// hyperbolic's values: inf and NaN where x is not finite, x itself where
// sinh is linear, the sign of x on sinh.
template <class L, bool kCosh, bool kSinh>
TAVRIN_LAYER_INLINE void hyperbolic_pair(typename L::V x, typename L::V& c, typename L::V& s) {
  using V = typename L::V;
  using M = typename L::M;
  const V a = L::abs(x);
  const M finite = L::lt(a, L::set(HUGE_VAL));
  V ch, sh;
  hyperbolic<L, kCosh, kSinh>(a, finite, x, ch, sh);
  if constexpr (kCosh) c = L::select(finite, ch, L::mul(x, x));
  if constexpr (kSinh) {
    sh = L::select(L::lt(a, L::set(kHyperbolicLinear)), a, sh);
    s = L::select(finite, L::copysign(sh, x), L::add(x, x));
  }
}

// cosh x.
// Method: below 1/2 its Taylor polynomial, 1 + z/2 + z^2 C(z) with x^2 =
//   z + zl and the head 1 + z/2 in double-double (even_series; the first
//   term left out, x^18/18!, is below 2^-70); then (e^a + e^-a)/2
//   for a = |x|, both exponentials in double-double from one exp_parts
//   (exp_both_ways), the sum rounded once; e^a/2 = th + tail scaled by
//   2^(k-1) beyond 22.
// Special cases: +-inf -> +inf, NaN -> NaN; |x| < 2^-27 -> 1; overflow from
//   710.4758600739439.
// Accuracy (layer_report, 10^7 arguments per range): 0.50 ulp below 1/2
//   (0.5042), 0.55 beyond; within 1.19 ulp in the directed rounding modes.
template <class L>
TAVRIN_LAYER_INLINE typename L::V cosh(typename L::V x) {
  typename L::V c, unused;
  hyperbolic_pair<L, true, false>(x, c, unused);
  return c;
}

// sinh x.
// Method: below 1/2 its Taylor polynomial, x + x^3/6 + x^5 S(z) with x^2 =
//   z + zl and x^3/6 in double-double (odd_series; the first term left
//   out, x^19/19!, is below 2^-70 of the sum); then (e^a - e^-a)/2 for a = |x| as
//   cosh has it, the difference rounded once (it loses under two bits);
//   e^a/2 beyond 22; the sign of x.
// Special cases: +-0 -> +-0, +-inf -> +-inf, NaN -> NaN; |x| < 2^-27 -> x;
//   overflow from 710.4758600739439.
// Accuracy (layer_report, 10^7 arguments per range): 0.50 ulp below 1/2
//   (0.5016), 0.56 beyond; within 1.29 ulp in the directed modes.
template <class L>
TAVRIN_LAYER_INLINE typename L::V sinh(typename L::V x) {
  typename L::V unused, s;
  hyperbolic_pair<L, false, true>(x, unused, s);
  return s;
}

// cosh x and sinh x together, with the bits of cosh and sinh: one
// exponential in double-double (exp_parts, exp_both_ways) serves both.
template <class L>
TAVRIN_LAYER_INLINE void cosh_sinh(typename L::V x, typename L::V& c, typename L::V& s) {
  hyperbolic_pair<L, true, true>(x, c, s);
}

// ---- sin x and cos x ----------------------------------------------------------

// The reduction by pi/2 for |x| < kMediumLimit and an integer k near x 2/pi
// (|k| < 2^20): x - k pi/2 = rh + rl, by Cody and Waite's method. y = x -
// k C1 is exact (k C1 is exact, and within a factor 2 of x: Sterbenz), and
// so is k C2.
// The short form: rh = y - k C2 with its rounding kept (Fast2Sum, exact
// where |y| >= |k C2|, which holds wherever |rh| >= 2^-12), less k C3 in
// full by a fused operation; within |k| 2^-106 + 2^-54 |k C3| < 2^-85 of x
// - k pi/2. The fused operands: |k| <= 2^20 (or 0) and |x| < 2^20.
template <class L>
TAVRIN_LAYER_INLINE void reduce_short(typename L::V x, typename L::V k, typename L::V& rh,
                                      typename L::V& rl) {
  using V = typename L::V;
  // k C1 is exact, and k an integer below 2^20 (fma_integer_times).
  const V nk = L::neg(k);
  const V y = fma_exact_product<L>(nk, L::set(kHalfPi1), x);
  const V p2 = L::mul(k, L::set(kHalfPi2));
  const V h = L::sub(y, p2);
  const V l = fma_integer_times<L>(nk, kHalfPi3Full, L::sub(L::sub(y, h), p2));
  rh = L::add(h, l);
  rl = L::add(L::sub(h, rh), l);
}

// The precise form, for x near a multiple of pi/2: k C2 and k C3 (exact
// products) taken off with their roundings kept (Knuth's sum_error), then
// k C4 (fused). y - k C2 - k C3 = r2 + e1 + e2 exactly; e1 + e2 - k C4
// rounds by 2^-53 of its size, which is at most half an ulp of r1 and r2,
// and small where r2 is: near a multiple of pi/2 the two subtractions are
// exact (Sterbenz) and e1 = e2 = 0. The split of pi/2 leaves |k| 7.4e-49 <
// 2^-140: rh + rl is within 2^-70 of itself for every double below 2^20
// (the nearest to a multiple of pi/2 there is farther than 2^-60).
template <class L>
TAVRIN_LAYER_INLINE void reduce_precise(typename L::V x, typename L::V k, typename L::V& rh,
                                        typename L::V& rl) {
  using V = typename L::V;
  // k C1 is exact, and k an integer below 2^20 (fma_integer_times).
  const V r0 = fma_exact_product<L>(L::neg(k), L::set(kHalfPi1), x);
  const V p2 = L::mul(k, L::set(kHalfPi2));
  const V r1 = L::sub(r0, p2);
  const V e1 = sum_error<L>(r0, L::neg(p2), r1);
  const V p3 = L::mul(k, L::set(kHalfPi3));
  const V r2 = L::sub(r1, p3);
  const V e2 = sum_error<L>(r1, L::neg(p3), r2);
  const V t = fma_integer_times<L>(L::neg(k), kHalfPi4, L::add(e1, e2));
  rh = L::add(r2, t);
  rl = sum_error<L>(r2, t, rh);
}

// x - k pi/2 = rh + rl for |x| < kMediumLimit: the short form, and the
// precise one in the lanes where it is needed (|rh| < 2^-12 with k != 0),
// computed only where some lane needs it.
template <class L>
TAVRIN_LAYER_INLINE void reduce_medium(typename L::V x, typename L::V k, typename L::V& rh,
                                       typename L::V& rl) {
  using V = typename L::V;
  using M = typename L::M;
  reduce_short<L>(x, k, rh, rl);
  const M tight =
      L::both(L::lt(L::abs(rh), L::set(kReductionTight)), L::lt(L::set(0.0), L::abs(k)));
  if (!L::any(tight)) return;
  V ph, pl;
  reduce_precise<L>(x, k, ph, pl);
  rh = L::select(tight, ph, rh);
  rl = L::select(tight, pl, rl);
}

// sin(rh + rl) for |rh| <= pi/4 + 2^-20 (a little beyond where k was
// rounded from a quotient near a half), rh^2 = z + zl: odd_series with the
// Taylor polynomial of (sin r - r + r^3/6)/r^5 to r^12 (the first term left
// out, r^19/19!, is below 2^-63 of sin r). Every part but the last addition
// is within 2^-60 of the result: 0.51 ulp (0.5123 measured on [-pi/4,
// pi/4]).
template <class L>
TAVRIN_LAYER_INLINE typename L::V sin_kernel(typename L::V rh, typename L::V rl, typename L::V z,
                                             typename L::V zl) {
  return odd_series<L, -1>(
      rh, rl, z, zl,
      {kInvFact5, -kInvFact7, kInvFact9, -kInvFact11, kInvFact13, -kInvFact15, kInvFact17});
}

// cos(rh + rl) for |rh| <= pi/4 + 2^-20: even_series with the Taylor
// polynomial of (cos r - 1 + r^2/2)/r^4 to r^14 (the first term left out,
// r^20/20!, is below 2^-68). Beyond the last addition only z^2 Q(z), up to
// 2.5% of the result, rounds, with the polynomial's own roundings: 0.56 ulp
// (0.5611 measured on [-pi/4, pi/4]).
template <class L>
TAVRIN_LAYER_INLINE typename L::V cos_kernel(typename L::V rh, typename L::V rl, typename L::V z,
                                             typename L::V zl) {
  return even_series<L, -1>(rh, rl, z, zl,
                            {kInvFact4, -kInvFact6, kInvFact8, -kInvFact10, kInvFact12, -kInvFact14,
                             kInvFact16, -kInvFact18});
}

// The reduction of x for the circular functions: rh + rl and the quadrant
// q (kShifter + k, whose low two bits are k mod 4); `ordinary` where every
// lane is in [2^-27, 2^20), reduce_medium's range (the other lanes are
// reduced from 0 there, or by reduce_half_pi_large where they are large and
// finite). k is x 2/pi rounded by adding kShifter; in a directed rounding
// mode that rounds up or down, and where rh then lies beyond pi/4, k moves
// by one toward x 2/pi and the lane is reduced again: every mode gets the
// reduction to nearest, which round-to-nearest never corrects.
template <class L>
TAVRIN_LAYER_INLINE void circular_reduction(typename L::V x, typename L::V& rh, typename L::V& rl,
                                            typename L::V& q, bool& ordinary) {
  using V = typename L::V;
  using M = typename L::M;
  const V ax = L::abs(x);
  const M medium = L::both(L::lt(ax, L::set(kMediumLimit)), L::le(L::set(kCircularLinear), ax));
  ordinary = L::all(medium);
  const V xm = ordinary ? x : L::select(medium, x, L::set(0.0));
  // |xm 2/pi| < 2^20: fma_to_integer's range.
  V k = L::sub(fma_to_integer<L>(xm, L::set(kTwoOverPi), L::set(kShifter)), L::set(kShifter));
  reduce_medium<L>(xm, k, rh, rl);
  const M beyond = L::lt(L::set(kQuarterPiBeyond), L::abs(rh));
  if (L::any(beyond)) {
    const V step = L::select(L::lt(L::set(0.0), rh), L::set(1.0), L::set(-1.0));
    k = L::select(beyond, L::add(k, step), k);
    V h, l;
    reduce_medium<L>(xm, k, h, l);
    rh = L::select(beyond, h, rh);
    rl = L::select(beyond, l, rl);
  }
  q = L::add(k, L::set(kShifter));
  if (ordinary) return;
  const M large = L::both(L::lt(ax, L::set(HUGE_VAL)), L::le(L::set(kMediumLimit), ax));
  if (L::any(large)) L::reduce_large(x, large, rh, rl, q);
}

// sin r where `sine` (k even for sin x, odd for cos x), else cos r: the
// kernel each lane needs.
template <class L>
TAVRIN_LAYER_INLINE typename L::V kernel(typename L::M sine, typename L::V rh, typename L::V rl) {
  typename L::V z, zl;
  exact_product<L>(rh, rh, z, zl);
  if (L::all(sine)) return sin_kernel<L>(rh, rl, z, zl);
  if (!L::any(sine)) return cos_kernel<L>(rh, rl, z, zl);
  return L::select(sine, sin_kernel<L>(rh, rl, z, zl), cos_kernel<L>(rh, rl, z, zl));
}

// The special results of the circular functions: x where |x| < 2^-27 (sin;
// `tiny` is 1 for cos), NaN where x is not finite (invalid for +-inf).
template <class L>
TAVRIN_LAYER_INLINE typename L::V circular_special(typename L::V x, typename L::V v,
                                                   typename L::V tiny) {
  using V = typename L::V;
  const V ax = L::abs(x);
  const V finite = L::select(L::lt(ax, L::set(HUGE_VAL)), v, L::sub(x, x));
  return L::select(L::lt(ax, L::set(kCircularLinear)), tiny, finite);
}

// sin x and cos x of one reduction.
// Method: circular_reduction (reduce_half_pi_large for |x| >= 2^20), the
//   kernels, then by the quadrant k mod 4 = 0, 1, 2, 3: sin x = sin r,
//   cos r, -sin r, -cos r and cos x = cos r, -sin r, -cos r, sin r (bit 0
//   of k swaps the kernels, bit 1 of k negates the sine, bit 1 of k + 1 the
//   cosine). sin, cos and sincos give the same bits.
// Special cases: +-0 -> +-0 and 1; |x| < 2^-27 -> x and 1; +-inf -> NaN
//   (invalid), NaN -> NaN.
// Accuracy (layer_report, 10^7 arguments per range, to 2^1023): sin 0.60
//   ulp (0.6007 at one argument near 2^792, where Payne and Hanek's
//   reduction leaves it; 0.59 below 2^20), cos 0.59 ulp (0.56 on [-pi/4,
//   pi/4]); 0.4994 over the doubles nearest multiples of pi/2
//   (tests/support/near_multiples_of_half_pi.h). In the directed rounding
//   modes k is moved to the nearest multiple (circular_reduction): within
//   1.20 ulp.
template <class L>
TAVRIN_LAYER_INLINE typename L::V sin(typename L::V x) {
  using V = typename L::V;
  V rh, rl, q;
  bool ordinary;
  circular_reduction<L>(x, rh, rl, q, ordinary);
  const V v = kernel<L>(L::bit(L::add(q, L::set(1.0)), 1u), rh, rl);
  const V sx = L::select(L::bit(q, 2u), L::neg(v), v);
  return ordinary ? sx : circular_special<L>(x, sx, x);
}

template <class L>
TAVRIN_LAYER_INLINE typename L::V cos(typename L::V x) {
  using V = typename L::V;
  V rh, rl, q;
  bool ordinary;
  circular_reduction<L>(x, rh, rl, q, ordinary);
  const V v = kernel<L>(L::bit(q, 1u), rh, rl);
  const V cx = L::select(L::bit(L::add(q, L::set(1.0)), 2u), L::neg(v), v);
  return ordinary ? cx : circular_special<L>(x, cx, L::set(1.0));
}

template <class L>
TAVRIN_LAYER_INLINE void sincos(typename L::V x, typename L::V& s, typename L::V& c) {
  using V = typename L::V;
  using M = typename L::M;
  V rh, rl, q;
  bool ordinary;
  circular_reduction<L>(x, rh, rl, q, ordinary);
  V z, zl;
  exact_product<L>(rh, rh, z, zl);
  const V sr = sin_kernel<L>(rh, rl, z, zl);
  const V cr = cos_kernel<L>(rh, rl, z, zl);
  const M odd = L::bit(q, 1u);
  const V sv = L::select(odd, cr, sr);
  const V cv = L::select(odd, sr, cr);
  s = L::select(L::bit(q, 2u), L::neg(sv), sv);
  c = L::select(L::bit(L::add(q, L::set(1.0)), 2u), L::neg(cv), cv);
  if (!ordinary) {
    s = circular_special<L>(x, s, x);
    c = circular_special<L>(x, c, L::set(1.0));
  }
}

}  // namespace TAVRIN_LAYER_STEPS_NAMESPACE
}  // namespace tavrin_layer

#ifdef HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif
#undef TAVRIN_LAYER_STEPS_NAMESPACE

#endif  // TAVRIN_LAYER_STEPS_EMIT
