// SPDX-License-Identifier: MIT
// The complex functions at their special values: one table per function, the
// rows in the order of the C standard's annex G (G.6.2.4 ccosh, G.6.2.5 csinh,
// G.6.2.6 ctanh, G.6.3.1 cexp; ctan, ccos and csin through tan z = -i tanh(iz),
// cos z = cosh(iz), sin z = -i sinh(iz)), each with the "invalid" flag it must
// or must not raise. Then the identities and symmetries over a grid of
// special parts, which pin the signs the annex leaves open to one choice.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "support/bits.h"
#include "tavrin_complex.h"

namespace {

using complex = std::complex<double>;
using Function = complex (*)(complex);

constexpr double kInf = std::numeric_limits<double>::infinity();
// Quiet, since a signaling NaN could raise invalid by itself and spoil the flag checks. The rows
// also count on its sign bit being clear: Ccosh expects an imaginary +0 at NaN + i0, while Ccos
// expects -0 at 0 + i NaN because there the NaN reaches cosh negated.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// What a row demands of the "invalid" flag. A plain bool would not do, because for some arguments,
// such as a finite nonzero part beside a NaN, the annex lets an implementation raise the flag or
// not; either leaves the flag unchecked while the values are still compared.
enum class Invalid { raised, not_raised, either };

// One line of a table, filled by position, so the order of the members is part of every table
// below. The two results are compared by their bits: a zero must be written with the sign it is to
// have, and NaN stands for a NaN result.
struct Row {
  double x, y;    // the argument x + iy
  double re, im;  // the result
  Invalid invalid;
  const char* why;
};

// Runs f once per row and checks both parts and the "invalid" flag of that single call. A failing
// row does not stop the loop, so one run reports every wrong row, each with its reason and
// argument from the two traces.
void check_table(Function f, const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    SCOPED_TRACE(describe(r.x) + " + i " + describe(r.y));
    // The argument through a volatile, so that nothing is folded at compile time.
    volatile double x = r.x;
    volatile double y = r.y;
    // Cleared directly before the call, after the traces are built, so that neither an earlier row
    // nor the formatting of the argument can leave a flag that would be charged to f.
    std::feclearexcept(FE_ALL_EXCEPT);
    const complex w = f(complex(x, y));
    // Taken before the comparisons below, which may do floating-point work of their own. Only
    // FE_INVALID is asked for; an overflow, underflow or inexact flag has no effect on the row.
    const bool invalid = std::fetestexcept(FE_INVALID) != 0;
    // A comparison with == would accept -0 for +0 and reject NaN for NaN. Here the sign of a zero
    // decides: the first two Ccosh rows differ only in the sign of x, and their imaginary parts
    // must be +0 and -0.
    EXPECT_SAME_BITS(r.re, w.real());
    EXPECT_SAME_BITS(r.im, w.imag());
    if (r.invalid == Invalid::raised) {
      EXPECT_TRUE(invalid) << "invalid not raised";
    } else if (r.invalid == Invalid::not_raised) {
      // Rows with Invalid::either reach neither branch. A new enumerator would pass unchecked in
      // the same way, so it needs a branch of its own here.
      EXPECT_FALSE(invalid) << "invalid raised";
    }
  }
}

// Short forms that let a row fit on one line with its reason.
constexpr Invalid kRaised = Invalid::raised;
constexpr Invalid kNone = Invalid::not_raised;
constexpr Invalid kEither = Invalid::either;

// cos 1, sin 1 > 0; cos 2 < 0 < sin 2; cos 4, sin 4 < 0: the signs of
// inf * cis(y) in each quadrant.

TEST(ComplexSpecial, Ccosh) {
  // The signs follow from cosh(x + iy) = cosh x cos y + i sinh x sin y. At -0 + i0 the imaginary
  // part is -0 times +0, hence -0. At +inf + 2i, cos 2 = -0.42 and sin 2 = 0.91 turn the two
  // infinities into -inf and +inf. At -inf + i the real part stays +inf and sinh x makes the
  // imaginary part -inf.
  check_table(
      tavrin_ccosh,
      {
          {+0.0, +0.0, 1.0, +0.0, kNone, "ccosh(+0 + i0) = 1 + i0"},
          {-0.0, +0.0, 1.0, -0.0, kNone, "even: ccosh(-0 + i0) = 1 - i0"},
          {+0.0, kInf, kNaN, +0.0, kRaised, "ccosh(+0 + i inf) = NaN + i0 (sign chosen +)"},
          {-0.0, kInf, kNaN, -0.0, kRaised, "even: ccosh(-0 + i inf) = conj ccosh(+0 + i inf)"},
          {+0.0, kNaN, kNaN, +0.0, kEither, "ccosh(+0 + i NaN) = NaN + i0 (sign chosen +)"},
          {1.0, kInf, kNaN, kNaN, kRaised, "ccosh(x + i inf) = NaN + i NaN, finite nonzero x"},
          {1.0, kNaN, kNaN, kNaN, kEither, "ccosh(x + i NaN) = NaN + i NaN, finite nonzero x"},
          {kInf, +0.0, kInf, +0.0, kNone, "ccosh(+inf + i0) = +inf + i0"},
          {-kInf, +0.0, kInf, -0.0, kNone, "even: ccosh(-inf + i0) = +inf - i0"},
          {kInf, 1.0, kInf, kInf, kNone, "ccosh(+inf + iy) = +inf cis y: first quadrant"},
          {kInf, 2.0, -kInf, kInf, kNone, "+inf cis y: second quadrant"},
          {kInf, 4.0, -kInf, -kInf, kNone, "+inf cis y: third quadrant"},
          {-kInf, 1.0, kInf, -kInf, kNone, "even: ccosh(-inf + iy) = +inf cis(-y)"},
          {kInf, kInf, kInf, kNaN, kRaised, "ccosh(+inf + i inf) = +-inf + i NaN (chosen +inf)"},
          {kInf, kNaN, kInf, kNaN, kNone, "ccosh(+inf + i NaN) = +inf + i NaN"},
          {kNaN, +0.0, kNaN, +0.0, kNone, "ccosh(NaN + i0) = NaN + i0 (sign chosen +)"},
          {kNaN, 1.0, kNaN, kNaN, kEither, "ccosh(NaN + iy) = NaN + i NaN, nonzero y"},
          {kNaN, kNaN, kNaN, kNaN, kNone, "ccosh(NaN + i NaN) = NaN + i NaN"},
      });
}

TEST(ComplexSpecial, Csinh) {
  // Here sinh(x + iy) = sinh x cos y + i cosh x sin y, so a negative x changes the sign of the
  // real part only: -inf + i gives -inf + i inf, where the same argument in Ccosh gives +inf - i
  // inf. At x = +-0 with y infinite or NaN, the real part keeps the zero with the sign of x and
  // only the imaginary part is NaN.
  check_table(
      tavrin_csinh,
      {
          {+0.0, +0.0, +0.0, +0.0, kNone, "csinh(+0 + i0) = +0 + i0"},
          {-0.0, -0.0, -0.0, -0.0, kNone, "odd: csinh(-0 - i0) = -0 - i0"},
          {+0.0, kInf, +0.0, kNaN, kRaised, "csinh(+0 + i inf) = +-0 + i NaN (chosen +0)"},
          {-0.0, kInf, -0.0, kNaN, kRaised, "odd: csinh(-0 + i inf) = -csinh(+0 - i inf)"},
          {+0.0, kNaN, +0.0, kNaN, kEither, "csinh(+0 + i NaN) = +-0 + i NaN (chosen +0)"},
          {1.0, kInf, kNaN, kNaN, kRaised, "csinh(x + i inf) = NaN + i NaN, positive finite x"},
          {1.0, kNaN, kNaN, kNaN, kEither, "csinh(x + i NaN) = NaN + i NaN, finite nonzero x"},
          {kInf, +0.0, kInf, +0.0, kNone, "csinh(+inf + i0) = +inf + i0"},
          {-kInf, +0.0, -kInf, +0.0, kNone, "odd: csinh(-inf + i0) = -inf + i0"},
          {kInf, 1.0, kInf, kInf, kNone, "csinh(+inf + iy) = +inf cis y: first quadrant"},
          {kInf, 2.0, -kInf, kInf, kNone, "+inf cis y: second quadrant"},
          {kInf, 4.0, -kInf, -kInf, kNone, "+inf cis y: third quadrant"},
          {-kInf, 1.0, -kInf, kInf, kNone, "odd: csinh(-inf + iy) = -(+inf cis(-y))"},
          {kInf, kInf, kInf, kNaN, kRaised, "csinh(+inf + i inf) = +-inf + i NaN (chosen +inf)"},
          {kInf, kNaN, kInf, kNaN, kNone, "csinh(+inf + i NaN) = +-inf + i NaN (chosen +inf)"},
          {kNaN, +0.0, kNaN, +0.0, kNone, "csinh(NaN + i0) = NaN + i0"},
          {kNaN, -0.0, kNaN, -0.0, kNone, "conj: csinh(NaN - i0) = NaN - i0"},
          {kNaN, 1.0, kNaN, kNaN, kEither, "csinh(NaN + iy) = NaN + i NaN, nonzero y"},
          {kNaN, kNaN, kNaN, kNaN, kNone, "csinh(NaN + i NaN) = NaN + i NaN"},
      });
}

TEST(ComplexSpecial, Ctanh) {
  // With x infinite the real part is +-1 whatever y is, and y decides only the sign of the zero
  // beside it: y = 2 gives sin 4 = -0.76 and so -0. That is why an infinite or NaN y raises
  // nothing there, whereas a finite x with an infinite y must raise invalid.
  check_table(
      tavrin_ctanh,
      {
          {+0.0, +0.0, +0.0, +0.0, kNone, "ctanh(+0 + i0) = +0 + i0"},
          {-0.0, -0.0, -0.0, -0.0, kNone, "odd: ctanh(-0 - i0) = -0 - i0"},
          {+0.0, kInf, +0.0, kNaN, kRaised, "ctanh(+0 + i inf) = +0 + i NaN (DR 471)"},
          {1.0, kInf, kNaN, kNaN, kRaised, "ctanh(x + i inf) = NaN + i NaN, finite nonzero x"},
          {+0.0, kNaN, +0.0, kNaN, kEither, "ctanh(+0 + i NaN) = +0 + i NaN (DR 471)"},
          {1.0, kNaN, kNaN, kNaN, kEither, "ctanh(x + i NaN) = NaN + i NaN, finite nonzero x"},
          {kInf, +0.0, 1.0, +0.0, kNone, "ctanh(+inf + iy) = 1 + i0 sin 2y: y = +0"},
          {kInf, 1.0, 1.0, +0.0, kNone, "1 + i0 sin 2y: sin 2 > 0"},
          {kInf, 2.0, 1.0, -0.0, kNone, "1 + i0 sin 2y: sin 4 < 0"},
          {-kInf, 1.0, -1.0, +0.0, kNone, "odd: ctanh(-inf + iy) = -1 - i0 sin(-2y)"},
          {kInf, kInf, 1.0, +0.0, kNone, "ctanh(+inf + i inf) = 1 +- i0 (chosen +0)"},
          {kInf, kNaN, 1.0, +0.0, kNone, "ctanh(+inf + i NaN) = 1 +- i0 (chosen +0)"},
          {kNaN, +0.0, kNaN, +0.0, kNone, "ctanh(NaN + i0) = NaN + i0"},
          {kNaN, -0.0, kNaN, -0.0, kNone, "conj: ctanh(NaN - i0) = NaN - i0"},
          {kNaN, 1.0, kNaN, kNaN, kEither, "ctanh(NaN + iy) = NaN + i NaN, nonzero y"},
          {kNaN, kNaN, kNaN, kNaN, kNone, "ctanh(NaN + i NaN) = NaN + i NaN"},
      });
}

TEST(ComplexSpecial, Cexp) {
  // The result is e^x (cos y + i sin y). With x = -inf the factor is +0, so the quadrant of y
  // survives only in the signs of two zeros: y = 2 gives -0 + i0, y = 4 gives -0 - i0. The
  // function is neither even nor odd, so rows for negative x cannot be had from the others and are
  // listed on their own.
  check_table(
      tavrin_cexp,
      {
          {+0.0, +0.0, 1.0, +0.0, kNone, "cexp(+-0 + i0) = 1 + i0"},
          {-0.0, +0.0, 1.0, +0.0, kNone, "cexp(-0 + i0) = 1 + i0"},
          {+0.0, -0.0, 1.0, -0.0, kNone, "conj: cexp(+0 - i0) = 1 - i0"},
          {1.0, kInf, kNaN, kNaN, kRaised, "cexp(x + i inf) = NaN + i NaN, finite x"},
          {1.0, kNaN, kNaN, kNaN, kEither, "cexp(x + i NaN) = NaN + i NaN, finite x"},
          {kInf, +0.0, kInf, +0.0, kNone, "cexp(+inf + i0) = +inf + i0"},
          {kInf, -0.0, kInf, -0.0, kNone, "conj: cexp(+inf - i0) = +inf - i0"},
          {-kInf, 1.0, +0.0, +0.0, kNone, "cexp(-inf + iy) = +0 cis y: first quadrant"},
          {-kInf, 2.0, -0.0, +0.0, kNone, "+0 cis y: second quadrant"},
          {-kInf, 4.0, -0.0, -0.0, kNone, "+0 cis y: third quadrant"},
          {-kInf, -0.0, +0.0, -0.0, kNone, "+0 cis y: y = -0"},
          {kInf, 1.0, kInf, kInf, kNone, "cexp(+inf + iy) = +inf cis y, finite nonzero y"},
          {kInf, 2.0, -kInf, kInf, kNone, "+inf cis y: second quadrant"},
          {-kInf, kInf, +0.0, +0.0, kEither, "cexp(-inf + i inf) = +-0 +- i0 (chosen +0 + i0)"},
          {-kInf, -kInf, +0.0, -0.0, kEither, "conj: cexp(-inf - i inf) = +0 - i0"},
          {kInf, kInf, kInf, kNaN, kRaised, "cexp(+inf + i inf) = +-inf + i NaN (chosen +inf)"},
          {-kInf, kNaN, +0.0, +0.0, kNone, "cexp(-inf + i NaN) = +-0 +- i0 (chosen +0 + i0)"},
          {kInf, kNaN, kInf, kNaN, kNone, "cexp(+inf + i NaN) = +-inf + i NaN (chosen +inf)"},
          {kNaN, +0.0, kNaN, +0.0, kNone, "cexp(NaN + i0) = NaN + i0"},
          {kNaN, -0.0, kNaN, -0.0, kNone, "conj: cexp(NaN - i0) = NaN - i0"},
          {kNaN, 1.0, kNaN, kNaN, kEither, "cexp(NaN + iy) = NaN + i NaN, nonzero y"},
          {kNaN, kNaN, kNaN, kNaN, kNone, "cexp(NaN + i NaN) = NaN + i NaN"},
      });
}

// tan(a + ib) = v - iu for u + iv = tanh(-b + ia): the ctanh rows above,
// moved to tan's argument (and conjugated where that gives b >= 0).
TEST(ComplexSpecial, Ctan) {
  // Traced for the row 1 + i inf: iz = -inf + i, tanh of it is -1 + i0 since sin 2 > 0, and v - iu
  // turns that into +0 + i. The parts trade places, so the row that was infinite in x for ctanh is
  // infinite in b here, and the rows that raise invalid are those with an infinite a and a finite
  // b.
  check_table(
      tavrin_ctan,
      {
          {+0.0, +0.0, +0.0, +0.0, kNone, "from ctanh(+0 + i0)"},
          {kInf, +0.0, kNaN, +0.0, kRaised, "from ctanh(+0 + i inf): tan(inf + i0) = NaN + i0"},
          {kInf, 1.0, kNaN, kNaN, kRaised, "from ctanh(x + i inf): NaN + i NaN"},
          {kNaN, +0.0, kNaN, +0.0, kEither, "from ctanh(+0 + i NaN): tan(NaN + i0) = NaN + i0"},
          {kNaN, 1.0, kNaN, kNaN, kEither, "from ctanh(x + i NaN)"},
          {1.0, kInf, +0.0, 1.0, kNone, "from ctanh(+inf + iy): 0 sin 2a + i, sin 2 > 0"},
          {2.0, kInf, -0.0, 1.0, kNone, "0 sin 2a + i, sin 4 < 0"},
          {-0.0, kInf, -0.0, 1.0, kNone, "0 sin 2a + i, a = -0"},
          {1.0, -kInf, +0.0, -1.0, kNone, "conj: tan(a - i inf) = 0 sin 2a - i"},
          {kInf, kInf, +0.0, 1.0, kNone, "from ctanh(+inf + i inf) (chosen +0)"},
          {kNaN, kInf, +0.0, 1.0, kNone, "from ctanh(+inf + i NaN) (chosen +0)"},
          {+0.0, kNaN, +0.0, kNaN, kNone, "from ctanh(NaN + i0): tan(+0 + i NaN) = +0 + i NaN"},
          {1.0, kNaN, kNaN, kNaN, kEither, "from ctanh(NaN + iy)"},
          {kNaN, kNaN, kNaN, kNaN, kNone, "from ctanh(NaN + i NaN)"},
      });
}

// cos(a + ib) = cosh(-b + ia): the ccosh rows at cos's argument.
TEST(ComplexSpecial, Ccos) {
  // An infinite b is written as -inf so that cosh gets +inf as its real part and the Ccosh rows
  // carry over unchanged: 2 - i inf becomes cosh(+inf + 2i) = -inf + i inf. The first two rows
  // show the same turn on zeros: b = -0 gives +0 in the imaginary part, b = +0 gives -0.
  check_table(
      tavrin_ccos,
      {
          {+0.0, -0.0, 1.0, +0.0, kNone, "from ccosh(+0 + i0)"},
          {+0.0, +0.0, 1.0, -0.0, kNone, "conj of the row above"},
          {kInf, -0.0, kNaN, +0.0, kRaised, "from ccosh(+0 + i inf): NaN + i0"},
          {kNaN, -0.0, kNaN, +0.0, kEither, "from ccosh(+0 + i NaN): NaN + i0"},
          {kInf, -1.0, kNaN, kNaN, kRaised, "from ccosh(x + i inf)"},
          {kNaN, -1.0, kNaN, kNaN, kEither, "from ccosh(x + i NaN)"},
          {+0.0, -kInf, kInf, +0.0, kNone, "from ccosh(+inf + i0)"},
          {1.0, -kInf, kInf, kInf, kNone, "from ccosh(+inf + iy): +inf cis y, first quadrant"},
          {2.0, -kInf, -kInf, kInf, kNone, "second quadrant"},
          {kInf, -kInf, kInf, kNaN, kRaised, "from ccosh(+inf + i inf) (chosen +inf)"},
          {kNaN, -kInf, kInf, kNaN, kNone, "from ccosh(+inf + i NaN)"},
          {+0.0, kNaN, kNaN, -0.0, kNone,
           "from ccosh(-NaN + i0): the sign bit of -NaN gives NaN - i0"},
          {1.0, kNaN, kNaN, kNaN, kEither, "from ccosh(NaN + iy)"},
          {kNaN, kNaN, kNaN, kNaN, kNone, "from ccosh(NaN + i NaN)"},
      });
}

// sin(a + ib) = v - iu for u + iv = sinh(-b + ia): the csinh rows at sin's
// argument.
TEST(ComplexSpecial, Csin) {
  // Unlike cos, the result is turned as well as the argument, so the expected parts are those of
  // Csinh swapped, with one sign changed. For 2 - i inf, sinh(+inf + 2i) = -inf + i inf, so u =
  // -inf, v = +inf, and v - iu is +inf + i inf.
  check_table(tavrin_csin,
              {
                  {+0.0, -0.0, +0.0, -0.0, kNone, "from csinh(+0 + i0)"},
                  {kInf, -0.0, kNaN, -0.0, kRaised, "from csinh(+0 + i inf): NaN - i0"},
                  {kNaN, -0.0, kNaN, -0.0, kEither, "from csinh(+0 + i NaN): NaN - i0"},
                  {kInf, -1.0, kNaN, kNaN, kRaised, "from csinh(x + i inf)"},
                  {kNaN, -1.0, kNaN, kNaN, kEither, "from csinh(x + i NaN)"},
                  {+0.0, -kInf, +0.0, -kInf, kNone, "from csinh(+inf + i0)"},
                  {1.0, -kInf, kInf, -kInf, kNone, "from csinh(+inf + iy): first quadrant"},
                  {2.0, -kInf, kInf, kInf, kNone, "second quadrant"},
                  {kInf, -kInf, kNaN, -kInf, kRaised, "from csinh(+inf + i inf) (chosen +inf)"},
                  {kNaN, -kInf, kNaN, -kInf, kNone, "from csinh(+inf + i NaN) (chosen +inf)"},
                  {+0.0, kNaN, +0.0, kNaN, kNone, "from csinh(NaN - i0)"},
                  {1.0, kNaN, kNaN, kNaN, kEither, "from csinh(NaN + iy)"},
                  {kNaN, kNaN, kNaN, kNaN, kNone, "from csinh(NaN + i NaN)"},
              });
}

// ---- the edges of the main paths ---------------------------------------------

// Steps between two doubles of the same sign (0 for equal bits, and for two
// NaNs); a large number where the signs or the kinds differ.
double ulps_apart(double got, double want) {
  // First, so that two NaNs, which the next line would reject, and equal infinities count as no
  // distance.
  if (same_bits(got, want)) return 0.0;
  // The value lies far above any tolerance, so a NaN against a number fails, and so does +0
  // against -0, although the two zeros compare equal.
  if (std::isnan(got) || std::isnan(want) || std::signbit(got) != std::signbit(want)) return 1e300;
  const double d =
      static_cast<double>(bits_of(std::fabs(got))) - static_cast<double>(bits_of(std::fabs(want)));
  return std::fabs(d);
}

// A finite or overflowing case with its own function, so that one table can mix all of them. There
// is no "invalid" member: these cases are judged by their values alone.
struct Edge {
  Function f;
  double x, y;
  double re, im;  // correctly rounded (MPC)
  const char* why;
};

// Each main path where it is easiest to get wrong: a factor that overflows
// while the product is finite, a product that is finite although one of its
// parts is the smallest subnormal, a component that must stay nonzero where
// tanh 2b has saturated, the poles of tan near and far. Within 2 ulp of the
// correctly rounded value (the finite-and-infinite pattern exactly).
TEST(ComplexEdges, MainPathsNearTheirLimits) {
#if defined(TAVRIN_TEST_LAYER_LIBC) && !defined(__GLIBC__)
  // The rows rest on sin and cos correct to an ulp at pi/2, pi and far
  // multiples of pi, which glibc's, SLEEF's and the own layer's are;
  // MinGW's, for one, are off by 3e-5 relative at pi/2.
  GTEST_SKIP() << "the C library's sine and cosine are not known to be accurate here";
#endif
  // The double nearest pi/2, which lies about 6.1e-17 below it. Its cosine is therefore 6.1e-17
  // and not 0, and its tangent 1.6e16 and not infinite; the finite parts expected beside huge ones
  // rest on this difference.
  constexpr double kHalfPi = 0x1.921fb54442d18p+0;
  // Two rows worked through. For cosh 710, e^710 = 2.2e308 is past the largest double, 1.8e308,
  // but half of it, 1.1e308, is not; times cos(pi/2) = 6.1e-17 it gives the real part, about
  // 6.8e291. For e^1454 2^-1074, the exponent 1454 / ln 2 = 2097.7 less 1074 is 1023.7, just under
  // the limit of 1024, so the imaginary part is finite although e^1454 is far out of range and the
  // real part is infinite.
  const Edge edges[] = {
      {tavrin_ccosh, 710, kHalfPi, 0x1.5eeb533bacc4dp+969, 0x1.3e21a464507f9p+1023,
       "cosh 710 overflows the exponential's range; both products finite"},
      {tavrin_ccosh, 745, kHalfPi, 0x1.ee53b10aa0f5ep+1019, kInf,
       "cosh 745 cos(pi/2) is finite, the imaginary part overflows"},
      {tavrin_ccosh, -745.5, kHalfPi, 0x1.9780ef77e90b7p+1020, -kInf, "the same, x < 0"},
      {tavrin_csinh, 720, 1e-300, kInf, 0x1.1e6c286235f43p+41, "cosh 720 times sin 1e-300"},
      {tavrin_csinh, -1000, 0x1p-1074, -kInf, 0x1.9e72379aed73bp+367,
       "cosh 1000 times the smallest subnormal"},
      {tavrin_cexp, 1000, 0x1p-1074, kInf, 0x1.9e72379aed73bp+368, "e^1000 2^-1074"},
      {tavrin_cexp, 1454, 0x1p-1074, kInf, 0x1.99bf3916a0bf4p+1023,
       "e^1454 2^-1074: finite, just below the clamp"},
      {tavrin_cexp, 709.5, kHalfPi, 0x1.a9afc20e68bedp+969, 0x1.81e9b4b52d0c9p+1023,
       "e^709.5 overflows, e^x sin y does not"},
      {tavrin_cexp, -720, 2, -0x0.00003fc45183p-1022, 0x0.00008b5549552p-1022,
       "e^-720: subnormal products, rounded once"},
      {tavrin_cexp, -745, 1, 0.0, 0.0, "e^-745 cos 1 rounds to +0"},
      {tavrin_ctan, 1, 30, 0x1.3b6b09c671258p-86, 1.0, "tanh saturated: 2 sin 2a e^-2b"},
      {tavrin_ctan, 1, 360, 0x0.000116aa92aa4p-1022, 1.0,
       "saturated, subnormal real part from e^-b twice"},
      {tavrin_ctan, -2, -500, 0.0, -1.0, "the real part underflows to +0 (sin -4 > 0)"},
      {tavrin_ctan, kHalfPi, 0, 0x1.d02967c31cdb5p+53, 0.0, "the pole nearest pi/2: the series"},
      {tavrin_ctan, kHalfPi, 1e-300, 0x1.d02967c31cdb5p+53, 0x1.19cd5dcbac612p-889,
       "at the pole, the tiny imaginary part"},
      {tavrin_ctan, 0x1.961fb54442d18p+0, 0x1p-6, -0x1.ffeaaad82e0d9p+4, 0x1.000aaac16bd28p+5,
       "pi/2 + 2^-6 + i 2^-6: the pole path at both its bounds (polynomials, series)"},
      {tavrin_ctan, 0x1.961fb54442d18p+0, 0x1.1p-6, -0x1.e0ea32a118e75p+4, 0x1.ff262b14070ccp+4,
       "|2b| just past the pole path's bound: sincos, _cchsh and the series"},
      {tavrin_ctan, 0x1.9a1fb54442d18p+0, 0.25, -0x1.ed9678a2e3d0dp-2, 0x1.015fb18468c27p+2,
       "near a pole with |2b| = 1/2: the series, sinh 2b alone"},
      {tavrin_ctan, -kHalfPi, -1e-3, -0x1.0d4d767edcc14p-34, -0x1.f4000aec33d5cp+9,
       "the pole at -pi/2: sin 2a from the reduction, its sign from a"},
      {tavrin_ctan, 0x1.8880b30e00b84p+11, 1e-3, 0x1.113d41244eab8p-25, 0x1.f4000aec33d5cp+9,
       "the pole at 1999 pi/2: the reduction's roundings taken back"},
      {tavrin_ctan, 0x1.b951f1572eba5p+23, 0, 0x1.057584c429b3ap+59, 0.0,
       "the double nearest 9206271 pi/2, 1.5e-27 from it: too near for the pole path"},
      {tavrin_ctan, 0x1.e1dcc9111b506p+27, 0, -0x1.493d32aa85ce3p+52, 0.0,
       "a pole beyond 2^26: 2 cos^2 a + sinh^2 2b / (cosh 2b + 1)"},
      {tavrin_ctan, 0x1.19793c427a3e4p+28, 0x1.b7cdfd9d7bdbbp-34, -0x1.bf1cf6d376746p+15,
       0x1.2a05f1ffd6136p+33, "beyond 2^26, b nonzero"},
      {tavrin_ctan, 0x1.fffffffffffffp+1023, 1, -0x1.1123bb4580cafp-9, 0x1.85f0b38ff66a6p-1,
       "the largest double: 2a overflows, sin 2a from sin a and cos a"},
      {tavrin_ctan, 1e-310, -1e-310, 1e-310, -1e-310, "tiny parts: tan z = z"},
      {tavrin_ccos, kHalfPi, 730, 0x1.3d1f56b316d69p+998, -kInf, "cos z = cosh(iz) at the edge"},
      {tavrin_csin, 1e-300, -715, 0x1.ee0de5dc9df61p+33, -kInf, "sin z = -i sinh(iz) at the edge"},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.why);
    const complex w = e.f(complex(e.x, e.y));
    // Each part is measured against its own expected value and not against the modulus, so an
    // error in a tiny part cannot hide behind a huge one, as in csinh(720 + 1e-300 i), where about
    // 2.5e12 stands beside +inf.
    EXPECT_LE(ulps_apart(w.real(), e.re), 2.0) << describe(w.real()) << " vs " << describe(e.re);
    EXPECT_LE(ulps_apart(w.imag(), e.im), 2.0) << describe(w.imag()) << " vs " << describe(e.im);
  }
}

// ---- identities and symmetries over special parts -------------------------

bool same(complex u, complex v) {
  // Stricter than == on zeros, whose signs must agree, and looser on NaNs, which match each other.
  // Both are needed below, where most results hold a zero, an infinity or a NaN.
  return same_bits(u.real(), v.real()) && same_bits(u.imag(), v.imag());
}
// A swap and a sign change instead of a product with i. Multiplying inf + i0 by 0 + i would form 0
// * inf and put a NaN in the real part; here the result is exactly -0 + i inf.
complex times_i(complex z) { return {-z.imag(), z.real()}; }
// Undoes times_i bit for bit: x + iy goes to -y + ix and back to x + iy, signs of zeros included.
complex times_minus_i(complex z) { return {z.imag(), -z.real()}; }
// Argument-dependent lookup finds std::conj for the same calls; this one is chosen because a
// non-template wins over a template that matches equally well.
complex conj(complex z) { return {z.real(), -z.imag()}; }

// Parts whose results are formed by the special-value code or by exact sign
// operations, NaNs of both signs among them.
std::vector<double> special_parts() { return {+0.0, -0.0, kInf, -kInf, kNaN, -kNaN}; }

// 68 arguments: the 36 pairs of special parts, then 32 with one finite nonzero part beside an
// infinity or a NaN, in both positions. Pairs of two finite nonzero parts are left out, since
// their results come from rounded arithmetic and not from the special cases.
std::vector<complex> special_grid() {
  std::vector<complex> grid;
  const std::vector<double> parts = special_parts();
  for (double x : parts) {
    for (double y : parts) grid.emplace_back(x, y);
  }
  // As angles, 1, 2, -2 and -1 lie in the four quadrants, so cos and sin take every combination of
  // signs. Doubled, as tan and tanh use them, they also give both signs: sin 2 > 0 and sin 4 < 0.
  for (double finite : {1.0, -1.0, 2.0, -2.0}) {
    for (double other : {kInf, -kInf, kNaN, -kNaN}) {
      grid.emplace_back(finite, other);
      grid.emplace_back(other, finite);
    }
  }
  return grid;
}

// Expects a variable named z in the caller's scope for the message. The arguments are evaluated
// again when the check fails, to print them, so they must be expressions without side effects.
#define EXPECT_SAME_COMPLEX(expected, actual)                                                  \
  EXPECT_TRUE(same(expected, actual))                                                          \
      << "z = " << describe(z.real()) << " + i " << describe(z.imag()) << "\n  " #actual " = " \
      << describe((actual).real()) << " + i " << describe((actual).imag())                     \
      << "\n  " #expected " = " << describe((expected).real()) << " + i "                      \
      << describe((expected).imag())

TEST(ComplexSpecial, IdentitiesHoldBitForBit) {
  for (const complex z : special_grid()) {
    // The grid holds NaNs of both signs because turning z by i negates its imaginary part, the
    // sign bit of a NaN included, and the sign of a zero in the result may hang on that bit. An
    // implementation that ignored it on one side of the identity alone would fail here.
    EXPECT_SAME_COMPLEX(times_minus_i(tavrin_ctanh(times_i(z))), tavrin_ctan(z));
    EXPECT_SAME_COMPLEX(tavrin_ccosh(times_i(z)), tavrin_ccos(z));
    EXPECT_SAME_COMPLEX(times_minus_i(tavrin_csinh(times_i(z))), tavrin_csin(z));
  }
}

// cosh, cos and exp commute with conjugation; cosh and cos are even; sinh,
// sin, tanh and tan are odd and commute with conjugation. The choices of
// sign the annex leaves open must keep these.
TEST(ComplexSpecial, SymmetriesHoldBitForBit) {
  for (const complex z : special_grid()) {
    for (Function f : {tavrin_ccosh, tavrin_ccos, tavrin_csinh, tavrin_csin, tavrin_ctanh,
                       tavrin_ctan, tavrin_cexp}) {
      // Together with the parity checks below, this ties the four quadrants to one. For csinh at
      // -0 + i inf: oddness gives -csinh(+0 - i inf), conjugation makes that -conj(+0 + i NaN),
      // and the real part is -0, as the Csinh table has it.
      EXPECT_SAME_COMPLEX(conj(f(conj(z))), f(z));
    }
    // cexp is in the loop above but in neither of these, having no parity.
    for (Function even : {tavrin_ccosh, tavrin_ccos}) EXPECT_SAME_COMPLEX(even(-z), even(z));
    for (Function odd : {tavrin_csinh, tavrin_csin, tavrin_ctanh, tavrin_ctan}) {
      // Unary minus flips the sign of a zero, which subtracting from 0 would not: at z = +0 + i0
      // the function returns -0 - i0 for -z, and the negation must bring back +0 + i0.
      EXPECT_SAME_COMPLEX(-odd(-z), odd(z));
    }
  }
}

}  // namespace
