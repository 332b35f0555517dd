/* SPDX-License-Identifier: MIT */
/*
 * The ufuncs' docstrings (numpy puts the call signature before them). The
 * accuracy figures are accuracy.h's, which python/tools/docstrings.py writes
 * from the tables of the measuring tools (docs/complex.md: accuracy_report
 * against MPFR at 256 bits beside glibc 2.36's function, which numpy's
 * complex128 np.tan and the others call; docs/python.md: accuracy.py against
 * MPC for complex64).
 */
#ifndef TAVRIN_PYTHON_DOCSTRINGS_H
#define TAVRIN_PYTHON_DOCSTRINGS_H

#include "accuracy.h"

/* c must be a string literal, since it is pasted between its neighbours by literal concatenation,
   once for each dtype's sentence. The casting sentence depends on the order of the types table in
   _ufuncs.c: numpy takes the first loop that the input casts to safely, so with the complex64 loop
   first a float32 or int16 array goes to complex64 and an int32 or float64 array to complex128.
   The promise for every layout rests on loop_cdouble, which gathers strided operands into a chunk
   and runs the same array form. The text ends in a blank line, so the next section heading can
   follow at once. */
#define PARAMETERS(c)                                                                      \
  "Parameters\n"                                                                           \
  "----------\n"                                                                           \
  "x : array_like\n"                                                                       \
  "    complex128 or complex64; other numbers are cast as numpy casts (float32, float16\n" \
  "    and the small integers to complex64, the rest to complex128).\n"                    \
  "out, where, casting, dtype : as for every ufunc.\n"                                     \
  "\n"                                                                                     \
  "Returns\n"                                                                              \
  "-------\n"                                                                              \
  "ndarray or scalar\n"                                                                    \
  "    complex128: element by element the bits of the C function " c                       \
  ",\n"                                                                                    \
  "    on every layout (strided, broadcast, in place).\n"                                  \
  "    complex64: " c                                                                      \
  " of the argument in double, each part rounded once to float.\n"                         \
  "\n"

/* The argument is a string literal such as "np.tan". Only the bare token numpy is replaced; the
   word inside the quoted pieces stays, because macro parameters are not substituted within string
   literals. The text ends in a colon and a newline, so an _ACCURACY table must come next. These
   figures measure the larger component, while the csqrt, clog, catanh, catan and cpow docstrings
   count each part in ulps of its own exact value, so the two kinds can't be compared directly and
   those docstrings don't use this heading. Multiplying w = a + ib by i gives -b + ia, which is why
   one table serves two functions. */
#define ACCURACY_HEAD(numpy)                                                              \
  "Accuracy\n"                                                                            \
  "--------\n"                                                                            \
  "complex128: worst error found, the larger component in ulps, against MPFR at 256\n"    \
  "bits over 10^6 points per set, and in brackets numpy's " numpy                         \
  " (glibc 2.36's function) on\n"                                                         \
  "the same points (ctanh, ccosh and csinh measured at iw for the sets' w = a + ib, so\n" \
  "that their figures are ctan's, ccos's and csin's with the parts exchanged):\n"

/* Closes the seven docstrings built from PARAMETERS and must follow their Special values section,
   to which "as listed above" points. The loops raise no warnings themselves: they leave the status
   flags set and numpy turns them into warnings afterwards. For complex64 the overflow can come
   from the last step alone: cexp of 100 is about 2.7e43, finite in double, but the conversion in
   store_rounded exceeds the largest float, about 3.4e38, and gives inf with the overflow flag.
   Functions that can also report 'divide' or 'underflow', such as clog and cabs, spell out their
   own paragraph instead. */
#define WARNINGS                                                                          \
  "Floating-point warnings are numpy's, under np.errstate: 'invalid' where a NaN comes\n" \
  "from an argument without one (as listed above), 'overflow' where a finite argument\n"  \
  "gives an infinite part. A NaN argument gives a NaN part without a warning.\n"

/* Near a pole the written quotient can't be evaluated directly. With a at 1e-9 from pi/2 and b =
   1e-9, cos 2a rounds to -1 and cosh 2b to 1, so their sum is 0, while the true denominator is
   about 4e-18; the power series sums that small value without the two ones. The limit of 20 works
   because cosh 40 is about 1.2e17, where doubles are 16 apart, so adding cos 2a changes nothing
   and the denominator is e^2|b|/2. Dividing sin 2a by that gives the stated real part, and the
   imaginary part tends to +-1. */
#define CTAN_DOC                                                                              \
  "Complex tangent, elementwise.\n"                                                           \
  "\n"                                                                                        \
  "tan(a + ib) = (sin 2a + i sinh 2b) / (cos 2a + cosh 2b). Near the poles, a near\n"         \
  "pi/2 + k pi with b small, where the denominator cancels, it is summed as a power\n"        \
  "series after 2|a| is reduced modulo pi; for |b| > 20 the real part is 2 sin 2a e^-2|b|.\n" \
  "\n" PARAMETERS("tavrin_ctan") ACCURACY_HEAD("np.tan") CTAN_ACCURACY CTAN_FLOAT             \
      "Special values\n"                                                                      \
      "--------------\n"                                                                      \
      "C17 annex G through tan z = -i tanh(iz): tan(x + i inf) = +-0 + i for every x;\n"      \
      "tan(+-inf + iy) = NaN + iNaN for finite y (NaN + i0 for y = 0), 'invalid'; a NaN\n"    \
      "part gives NaN + iNaN, but tan(NaN + i0) = NaN + i0, tan(+-0 + iNaN) = +-0 + iNaN.\n"  \
      "\n" WARNINGS

/* For z = x + iy the argument iz is -y + ix, and if its tangent is p + iq then tanh z = q - ip.
   The real part here is thus ctan's imaginary part, and the special values of the two docstrings
   must be changed in pairs. For example tanh(+-0 + i inf) asks for the tangent of an infinite real
   part with a zero imaginary part, which is NaN + i0; exchanging the parts gives the zero real
   part and NaN imaginary part listed here. In the same way ctan's limit |b| > 20 becomes |x| > 20,
   and its near-pole case moves to the imaginary axis. */
#define CTANH_DOC                                                                            \
  "Complex hyperbolic tangent, elementwise.\n"                                               \
  "\n"                                                                                       \
  "tanh z = -i tan(iz), the same code as ctan with the parts exchanged: near its poles,\n"   \
  "z near i(pi/2 + k pi), the denominator is summed as a power series.\n"                    \
  "\n" PARAMETERS("tavrin_ctanh") ACCURACY_HEAD("np.tanh") CTANH_ACCURACY CTANH_FLOAT        \
      "Special values\n"                                                                     \
      "--------------\n"                                                                     \
      "C17 annex G (G.6.2.6) with DR 471: tanh(+-inf + iy) = +-1 + i0 for every y (the\n"    \
      "zero's sign that of sin 2y); tanh(x + i inf) = NaN + iNaN for finite x, 'invalid',\n" \
      "but tanh(+-0 + i inf) = +-0 + iNaN, 'invalid'; a NaN part gives NaN + iNaN, but\n"    \
      "tanh(NaN + i0) = NaN + i0 and tanh(+-0 + iNaN) = +-0 + iNaN.\n"                       \
      "\n" WARNINGS

/* The overflow remark matters just past the point where cosh b leaves the double range. At a =
   pi/4, b = 710.5, cosh b is about 1.84e308, above the largest double 1.80e308, yet both parts are
   about 1.30e308 in size and must come out finite, with no overflow warning. Forming cosh b as a
   double first would make both infinite. The minus sign on the imaginary part comes from iz = -b +
   ia, since sinh is odd and cosh even. Where a zero is written +- i0, its sign is deliberately
   left unstated, so callers and tests must accept either sign. */
#define CCOS_DOC                                                                               \
  "Complex cosine, elementwise.\n"                                                             \
  "\n"                                                                                         \
  "cos z = cosh(iz): cos(a + ib) = cos a cosh b - i sin a sinh b, finite where cosh b\n"       \
  "overflows but its product with cos a or sin a does not.\n"                                  \
  "\n" PARAMETERS("tavrin_ccos") ACCURACY_HEAD("np.cos") CCOS_ACCURACY CCOS_FLOAT              \
      "Special values\n"                                                                       \
      "--------------\n"                                                                       \
      "C17 annex G through cos z = cosh(iz): cos(+-inf + iy) = NaN + iNaN for finite y (NaN\n" \
      "+- i0 for y = 0), 'invalid'; cos(x + i inf) = inf cis(-x) for finite x; cos(+-inf +\n"  \
      "i inf) = inf + iNaN, 'invalid'; a NaN part gives NaN + iNaN, but cos(NaN + i0) and\n"   \
      "cos(0 + iNaN) are NaN +- i0 (the annex leaves the sign open).\n"                        \
      "\n" WARNINGS

/* The table pasted here is ccos's, whose sets are named in a and b. Since cosh(iw) = cos w and iw
   = -b + ia, read b as the size of x and a as y: the set 20 <= |b| <= 400 covers 20 <= |x| <= 400,
   and the sets near multiples of pi/2 concern y. One exponential suffices because its reciprocal
   gives the other half: at x = 2, e^x is 7.389 and 1/e^x is 0.135, so cosh x is 3.762 and sinh x
   3.627. In inf cis(+-y) the sign follows that of x, because only sinh x, in the imaginary part,
   is odd. */
#define CCOSH_DOC                                                                              \
  "Complex hyperbolic cosine, elementwise.\n"                                                  \
  "\n"                                                                                         \
  "cosh(x + iy) = cosh x cos y + i sinh x sin y, cosh x and sinh x from one exponential;\n"    \
  "finite where cosh x overflows but its product with cos y or sin y does not.\n"              \
  "\n" PARAMETERS("tavrin_ccosh") ACCURACY_HEAD("np.cosh") CCOSH_ACCURACY CCOSH_FLOAT          \
      "Special values\n"                                                                       \
      "--------------\n"                                                                       \
      "C17 annex G (G.6.2.4): cosh(+-0 + i inf) = NaN + i0 and cosh(x + i inf) = NaN + iNaN\n" \
      "for finite x, 'invalid'; cosh(+-inf + iy) = inf cis(+-y) for finite y; cosh(+-inf +\n"  \
      "i inf) = inf + iNaN, 'invalid'; cosh(+-inf + iNaN) = inf + iNaN; a NaN part gives\n"    \
      "NaN + iNaN, but cosh(NaN + i0) = NaN + i0 and cosh(0 + iNaN) = NaN + i0.\n"             \
      "\n" WARNINGS

/* Each part overflows on its own. At a = pi/6, b = 711, cosh b and sinh b are about 3.04e308,
   beyond a double; the real part, half of that, is 1.52e308 and stays finite, while the imaginary
   part, 0.866 of it, is 2.63e308 and becomes inf with an overflow warning. The case x = +-0 with b
   infinite is listed apart because the general form would multiply inf by sin 0 and give NaN,
   whereas the result keeps the signed zero. Special values map from csinh by exchanging parts: if
   sinh(iz) is p + iq, sin z is q - ip. */
#define CSIN_DOC                                                                               \
  "Complex sine, elementwise.\n"                                                               \
  "\n"                                                                                         \
  "sin z = -i sinh(iz): sin(a + ib) = sin a cosh b + i cos a sinh b, finite where cosh b\n"    \
  "overflows but its product with sin a or cos a does not.\n"                                  \
  "\n" PARAMETERS("tavrin_csin") ACCURACY_HEAD("np.sin") CSIN_ACCURACY CSIN_FLOAT              \
      "Special values\n"                                                                       \
      "--------------\n"                                                                       \
      "C17 annex G through sin z = -i sinh(iz): sin(+-inf + iy) = NaN + iNaN for finite y\n"   \
      "(NaN + i0 for y = 0), 'invalid'; sin(x + i inf) = inf (sin x + i cos x) for finite x\n" \
      "(+-0 + i inf for x = +-0); sin(+-inf + i inf) = NaN + i inf, 'invalid'; a NaN part\n"   \
      "gives NaN + iNaN, but sin(NaN + i0) = NaN + i0 and sin(+-0 + iNaN) = +-0 + iNaN.\n"     \
      "\n" WARNINGS

/* Signs follow from sinh being odd and cosh even: for x = +-inf only the real part, which holds
   sinh x, takes the sign of x, while the imaginary part has the sign of sin y. The formula isn't a
   recipe for small x. There (e^x - e^-x)/2 cancels: at x = 1e-20 both exponentials round to 1 and
   the difference is 0, while sinh x is 1e-20. The accuracy table is csin's, valid because sinh(iw)
   = i sin w only exchanges the parts and changes a sign. A zero real part survives an infinite or
   NaN y, so it's listed apart from other finite x. */
#define CSINH_DOC                                                                           \
  "Complex hyperbolic sine, elementwise.\n"                                                 \
  "\n"                                                                                      \
  "sinh(x + iy) = sinh x cos y + i cosh x sin y, cosh x and sinh x from one exponential;\n" \
  "finite where sinh x overflows but its product with cos y or sin y does not.\n"           \
  "\n" PARAMETERS("tavrin_csinh") ACCURACY_HEAD("np.sinh") CSINH_ACCURACY CSINH_FLOAT       \
      "Special values\n"                                                                    \
      "--------------\n"                                                                    \
      "C17 annex G (G.6.2.5): sinh(+-0 + i inf) = +-0 + iNaN and sinh(x + i inf) = NaN +\n" \
      "iNaN for finite x, 'invalid'; sinh(+-inf + iy) = +-inf cos y + i inf sin y for\n"    \
      "finite y; sinh(+-inf + i inf) = +-inf + iNaN, 'invalid'; sinh(+-inf + iNaN) =\n"     \
      "+-inf + iNaN; a NaN part gives NaN + iNaN, but sinh(NaN + i0) = NaN + i0 and\n"      \
      "sinh(+-0 + iNaN) = +-0 + iNaN.\n"                                                    \
      "\n" WARNINGS

/* Keeping the exponent k apart from E lets the cosine or sine bring the product back into range
   before the scaling. At x = 710, y = pi/4, e^x is about 2.23e308 and would overflow; as E = 1.243
   with k = 1024 the products are about 0.879, and times 2^1024 both parts are about 1.58e308,
   finite. If e^x were made a double first, both would be inf. Among the special values, x = -inf
   gives zeros even for an infinite or NaN y and no 'invalid' is listed there, whereas x = +inf
   with an infinite y does raise it. */
#define CEXP_DOC                                                                             \
  "Complex exponential, elementwise.\n"                                                      \
  "\n"                                                                                       \
  "exp(x + iy) = e^x cos y + i e^x sin y; where e^x overflows or is subnormal but its\n"     \
  "product with cos y or sin y is a normal double, e^x is taken as E 2^k and each\n"         \
  "product rounds once.\n"                                                                   \
  "\n" PARAMETERS("tavrin_cexp") ACCURACY_HEAD("np.exp") CEXP_ACCURACY CEXP_FLOAT            \
      "Special values\n"                                                                     \
      "--------------\n"                                                                     \
      "C17 annex G (G.6.3.1): exp(x + i inf) = NaN + iNaN for finite x, 'invalid';\n"        \
      "exp(+inf + iy) = +inf cis y and exp(-inf + iy) = +0 cis y for finite y; exp(+inf +\n" \
      "i inf) = +inf + iNaN, 'invalid'; exp(+inf + iNaN) = +inf + iNaN; exp(-inf + i inf)\n" \
      "and exp(-inf + iNaN) = +0 + i0; a NaN part gives NaN + iNaN, but exp(NaN + i0) =\n"   \
      "NaN + i0.\n"                                                                          \
      "\n" WARNINGS

/* cis's figures are the layer's sine and cosine (docs/layer_accuracy.md,
 * layer_report against MPFR at 256 bits). */
#define CIS_DOC                                                                              \
  "e^(ix) = cos x + i sin x of a real x, elementwise.\n"                                     \
  "\n"                                                                                       \
  "The bits of the library's math layer's sincos (tavrin_cis): the real part is the\n"       \
  "cosine, the imaginary part the sine, computed together; for an array of angles it\n"      \
  "replaces np.exp(1j * x), which forms the complex argument and an exponential of 0.\n"     \
  "\n"                                                                                       \
  "Parameters\n"                                                                             \
  "----------\n"                                                                             \
  "x : array_like\n"                                                                         \
  "    float64 or float32; other real numbers are cast as numpy casts (float16 and the\n"    \
  "    small integers to float32, the rest to float64). Complex arguments are refused.\n"    \
  "out, where, casting, dtype : as for every ufunc.\n"                                       \
  "\n"                                                                                       \
  "Returns\n"                                                                                \
  "-------\n"                                                                                \
  "ndarray or scalar\n"                                                                      \
  "    complex128 from float64: element by element the bits of the C function\n"             \
  "    tavrin_cis, on every layout (strided, broadcast).\n"                                  \
  "    complex64 from float32: the angle widened to double (exactly), tavrin_cis of it,\n"   \
  "    each part rounded once to float. That is the float nearest each exact part but\n"     \
  "    where it lies within 0.6 2^-29 float ulps of a midpoint: over 10^6 float angles\n"    \
  "    in each of [-pi, pi] and [-1e5, 1e5] every part was the nearest, worst 0.500000\n"    \
  "    ulp (np.exp(1j * x) in complex64: 0.560; python/tools/accuracy.py --cis, against\n"   \
  "    MPFR).\n"                                                                             \
  "\n"                                                                                       \
  "Accuracy\n"                                                                               \
  "--------\n"                                                                               \
  "complex128: the library's own layer's sine and cosine, each part in ulps of its own\n"    \
  "exact value, the worst of 10^7 random points per range ([-pi/4, pi/4], [-2pi, 2pi],\n"    \
  "[-1e5, 1e5], [-2^20, 2^20] and every finite double) against MPFR at 256 bits: 0.6007\n"   \
  "for the sine, 0.5886 for the cosine; at the doubles nearest multiples of pi/2 in every\n" \
  "binade 0.4992 and 0.4994.\n"                                                              \
  "\n"                                                                                       \
  "Special values\n"                                                                         \
  "--------------\n"                                                                         \
  "cis(+-0) = 1 +- i0; cis(+-inf) = NaN + iNaN, 'invalid'; cis(NaN) = NaN + iNaN without\n"  \
  "a warning.\n"                                                                             \
  "\n"                                                                                       \
  "Floating-point warnings are numpy's, under np.errstate: 'invalid' for an infinite\n"      \
  "angle, nothing else.\n"

/* The scaling keeps the squares in range: for 3e200 + 4e200i the unscaled squares are 9e400 and
   1.6e401, beyond a double, though the modulus is 5e200; for parts near 1e-200 they would vanish
   instead. A power of two changes only exponents, so it adds no rounding error of its own. A true
   overflow remains: parts of 1.5e308 each give 2.12e308. For complex64, parts of 3e38 give
   4.24e38, which fits a double, and the overflow arises when real_cfloat converts to float. An
   infinite part wins over a NaN in the other, which a plain sum of squares wouldn't give. */
#define CABS_DOC                                                                          \
  "Modulus of a complex number, elementwise.\n"                                           \
  "\n"                                                                                    \
  "|a + ib| = sqrt(a^2 + b^2), the math layer's hypot: both parts scaled by a power of\n" \
  "two, the squares summed exactly in double-double, the root corrected once from the\n"  \
  "residual; no overflow or underflow where |z| itself has none.\n"                       \
  "\n"                                                                                    \
  "Parameters\n"                                                                          \
  "----------\n"                                                                          \
  "x : array_like\n"                                                                      \
  "    complex128 or complex64; other numbers are cast as numpy casts.\n"                 \
  "out, where, casting, dtype : as for every ufunc.\n"                                    \
  "\n"                                                                                    \
  "Returns\n"                                                                             \
  "-------\n"                                                                             \
  "ndarray or scalar\n"                                                                   \
  "    float64 from complex128: element by element the bits of the C function\n"          \
  "    tavrin_cabs, on every layout. float32 from complex64: tavrin_cabs of the\n"        \
  "    argument in double, rounded once to float.\n"                                      \
  "\n"                                                                                    \
  "Accuracy\n"                                                                            \
  "--------\n"                                                                            \
  "complex128 over the library's own layer: correctly rounded at every one of 10^7\n"     \
  "random points in each of nine sets (unit square, |z| near 1, parts to 1e308, tiny\n"   \
  "and subnormal parts, random doubles, parts far apart, equal parts, a zero part),\n"    \
  "against MPFR at 256 bits (hypot_report); glibc 2.36's cabs (its hypot)\n"              \
  "reaches 0.78 ulp on the same points. complex64: that double result rounded\n"          \
  "once more, to float.\n"                                                                \
  "\n"                                                                                    \
  "Special values\n"                                                                      \
  "--------------\n"                                                                      \
  "C17 F.10.4.3: +inf where a part is infinite, the other a NaN too; otherwise NaN for\n" \
  "a NaN part; |a| exactly for a + i0. Even in each part: cabs(conj z) = cabs(-z) =\n"    \
  "cabs(z) bit for bit.\n"                                                                \
  "\n"                                                                                    \
  "Floating-point warnings are numpy's, under np.errstate: 'overflow' where |z| is\n"     \
  "beyond the largest double (beyond the largest float for complex64), 'underflow'\n"     \
  "where numpy reports it (np.errstate's default ignores it). A NaN argument gives NaN\n" \
  "without a warning.\n"

/* carg's figures are atan_report's (docs/complex.md), written here by hand. */
#define CARG_DOC                                                                             \
  "Argument of a complex number, elementwise: atan2(Im z, Re z) in [-pi, pi].\n"             \
  "\n"                                                                                       \
  "atan(n/d) for n, d the smaller and larger of |Re z|, |Im z| as atan(k/16) from a table\n" \
  "plus atan u, u = (n - d k/16)/(d + n k/16) in double-double, its Taylor polynomial,\n"    \
  "and the sum with 0, pi/2 or pi rounded once.\n"                                           \
  "\n"                                                                                       \
  "Parameters\n"                                                                             \
  "----------\n"                                                                             \
  "z : array_like\n"                                                                         \
  "    complex128 or complex64; other numbers are cast as numpy casts.\n"                    \
  "out, where, casting, dtype : as for every ufunc.\n"                                       \
  "\n"                                                                                       \
  "Returns\n"                                                                                \
  "-------\n"                                                                                \
  "ndarray or scalar\n"                                                                      \
  "    float64 from complex128: element by element the bits of the C function\n"             \
  "    tavrin_carg, on every layout (strided, broadcast).\n"                                 \
  "    float32 from complex64: tavrin_carg of the argument in double, rounded once to\n"     \
  "    float.\n"                                                                             \
  "\n"                                                                                       \
  "Accuracy\n"                                                                               \
  "--------\n"                                                                               \
  "float64: " CARG_ACCURACY_TEXT                                                             \
  "\n"                                                                                       \
  "\n"                                                                                       \
  "Special values\n"                                                                         \
  "--------------\n"                                                                         \
  "C17 F.10.1.4, as atan2: carg(-1 + i0) = pi and carg(-1 - i0) = -pi on the two sides\n"    \
  "of the cut along the negative real axis; carg(+0 + i0) = +0, carg(-0 + i0) = pi;\n"       \
  "carg(-inf + i inf) = 3pi/4, carg(inf + i inf) = pi/4; carg(conj z) = -carg(z) bit for\n"  \
  "bit. A NaN part gives NaN without a warning.\n"                                           \
  "\n"                                                                                       \
  "Floating-point warnings are numpy's, under np.errstate: 'underflow' only where the\n"     \
  "result is subnormal and inexact (a quotient |Im z / Re z| below 2^-1022 beside 0),\n"     \
  "'invalid' only for a signalling NaN; never 'overflow' or 'divide'.\n"
/* CARG_DOC above already names this macro; that works because a macro body is expanded only where
   it is used, in the table of real functions after the whole header has been read. The text has no
   closing newline, unlike CLOG_ACCURACY_TEXT, because CARG_DOC adds the line end and the blank
   line itself. It starts in lower case to follow "float64: ". A bound of 0.5024 ulp means that a
   result can miss the nearest double only where the exact angle lies within 0.0024 ulp of a
   midpoint. The set with ratios near 1 covers the place where n and d change roles. */
#define CARG_ACCURACY_TEXT                                                                \
  "within 0.5024 ulp over 10^7 points per set against MPC (the unit square, both sides\n" \
  "of the negative real axis, huge and subnormal parts, random doubles, ratios near 1,\n" \
  "near 0 and huge); glibc 2.36's carg within 0.5215 on the same points."

/* csqrt's figures are unary_report's (docs/complex.md), written here by hand. */
#define CSQRT_DOC                                                                           \
  "Principal square root of a complex number, elementwise.\n"                               \
  "\n"                                                                                      \
  "t = sqrt((|x| + |z|)/2) and |y|/(2t) for z = x + iy: t + i y/(2t) for x >= 0,\n"         \
  "|y|/(2t) + i copysign(t, y) for x < 0, so nothing cancels; |z| and |x| + |z| in\n"       \
  "double-double, the root and the quotient each corrected once from its residual.\n"       \
  "\n"                                                                                      \
  "Parameters\n"                                                                            \
  "----------\n"                                                                            \
  "z : array_like\n"                                                                        \
  "    complex128 or complex64; other numbers are cast as numpy casts.\n"                   \
  "out, where, casting, dtype : as for every ufunc.\n"                                      \
  "\n"                                                                                      \
  "Returns\n"                                                                               \
  "-------\n"                                                                               \
  "ndarray or scalar\n"                                                                     \
  "    complex128: element by element the bits of the C function tavrin_csqrt, on\n"        \
  "    every layout (strided, broadcast, in place). complex64: widened to double\n"         \
  "    (exactly), tavrin_csqrt of it, each part rounded once to float.\n"                   \
  "\n"                                                                                      \
  "Accuracy\n"                                                                              \
  "--------\n"                                                                              \
  "complex128, each part in ulps of its own exact value, against MPC at 256 bits over\n"    \
  "10^7 random points in each of seven sets: within 0.7500 ulp, both parts correctly\n"     \
  "rounded at 99.77% to 100.0000% of each set's points, the results above 0.5 ulp all\n"    \
  "with a subnormal part (glibc's csqrt on the same points: up to 2.31 ulp).\n"             \
  "\n"                                                                                      \
  "Special values\n"                                                                        \
  "--------------\n"                                                                        \
  "C17 annex G's: csqrt(+-0 +- i0) = +0 +- i0; csqrt(x +- i inf) = inf +- i inf;\n"         \
  "csqrt(-inf + iy) = +0 + i inf; csqrt(inf + iy) = inf + i0; csqrt(-4 +- i0) = +0 +- 2i\n" \
  "on the two sides of the cut; csqrt(conj z) = conj csqrt(z) bit for bit.\n"               \
  "\n"                                                                                      \
  "Floating-point warnings are numpy's, under np.errstate: 'underflow' where a part\n"      \
  "is subnormal and inexact, 'invalid' for a signalling NaN, nothing else.\n"

/* clog's figures are unary_report's (docs/complex.md), written here by hand and
 * checked by python/tools/docstrings.py --check. */
#define CLOG_ACCURACY_TEXT                                                               \
  "complex128, each part in ulps of its own exact value, against MPC at 256 bits over\n" \
  "10^7 random points in each of seven sets: within 0.5019 ulp, both parts correctly\n"  \
  "rounded at 99.9967% to 100.0000% of each set's points (glibc's clog on the same\n"    \
  "points: up to 3.08 ulp).\n"
/* For z = 1 + 1e-10i, x^2 + y^2 is 1 + 1e-20, which rounds to 1 in a double and would give a real
   part of 0. Taking the 1 away first leaves 1e-20 for log1p, and half of it, 5e-21, is the right
   answer. With y = 1e-160 the real part is 5e-321, a subnormal, hence the 'underflow' listed even
   though z is close to 1. The sign of a zero real part matters: atan2 gives pi for -0 and 0 for
   +0. An infinite part makes the real part inf even beside a NaN, the same rule as in cabs. */
#define CLOG_DOC                                                                           \
  "Principal logarithm of a complex number, elementwise.\n"                                \
  "\n"                                                                                     \
  "log|z| + i atan2(y, x) for z = x + iy: the imaginary part the library's atan2, the\n"   \
  "real part half the log of x^2 + y^2 summed exactly in double-double (log1p of\n"        \
  "x^2 + y^2 - 1 where 1/2 <= x^2 + y^2 <= 2, so nothing cancels near |z| = 1), scaled\n"  \
  "by a power of two so that nothing overflows or underflows, rounded once.\n"             \
  "\n"                                                                                     \
  "Parameters\n"                                                                           \
  "----------\n"                                                                           \
  "z : array_like\n"                                                                       \
  "    complex128 or complex64; other numbers are cast as numpy casts.\n"                  \
  "out, where, casting, dtype : as for every ufunc.\n"                                     \
  "\n"                                                                                     \
  "Returns\n"                                                                              \
  "-------\n"                                                                              \
  "ndarray or scalar\n"                                                                    \
  "    complex128: element by element the bits of the C function tavrin_clog, on\n"        \
  "    every layout (strided, broadcast, in place). complex64: widened to double\n"        \
  "    (exactly), tavrin_clog of it, each part rounded once to float.\n"                   \
  "\n"                                                                                     \
  "Accuracy\n"                                                                             \
  "--------\n" CLOG_ACCURACY_TEXT                                                          \
  "\n"                                                                                     \
  "Special values\n"                                                                       \
  "--------------\n"                                                                       \
  "C17 annex G's: clog(-0 + i0) = -inf + i pi, clog(+0 + i0) = -inf + i0 (numpy's\n"       \
  "'divide'); clog(x + i inf) = inf + i pi/2; clog(-inf + iy) = inf + i pi;\n"             \
  "clog(inf + iy) = inf + i0; clog(-inf + i inf) = inf + i 3pi/4; clog(inf + i inf) =\n"   \
  "inf + i pi/4; clog(+-inf + i NaN) = clog(NaN + i inf) = inf + i NaN; NaN + i NaN for\n" \
  "any other NaN part. clog(-1 +- i0) = +0 +- i pi on the two sides of the cut;\n"         \
  "clog(conj z) = conj clog(z) bit for bit.\n"                                             \
  "\n"                                                                                     \
  "Floating-point warnings are numpy's, under np.errstate: 'divide' for a zero z,\n"       \
  "'underflow' where a part rounds into the subnormals or to zero and is inexact,\n"       \
  "'invalid' for a signalling NaN, nothing else.\n"

/* catanh's and catan's figures are unary_report's (docs/complex.md), written
 * here by hand and checked by python/tools/docstrings.py --check; their sets
 * are the same turned by -i: one text but for glibc's worst. */
#define INVERSE_TANGENT_ACCURACY                                                          \
  "complex128, each part in ulps of its own exact value, against MPC at 256 bits over\n"  \
  "10^6 random points in each of eight sets (the unit square, both sides of the cuts,\n"  \
  "within 2^-20 and 2^-40 of the branch points, huge, tiny and subnormal parts, random\n" \
  "doubles, one part far from the other): within 1.47 ulp, both parts correctly\n"        \
  "rounded at 77% to 100% of each set's points (glibc's on the same points: up to\n"
/* INVERSE_TANGENT_ACCURACY stops inside an open parenthesis, after "up to", so it can't be used
   alone: this literal supplies glibc's worst error, closes the parenthesis and ends the line. The
   two percentages must be read apart. The shared text says that this library rounds both parts
   correctly at 77% to 100% of each set's points, while the 62% to 100% added here is glibc's. A
   new measurement of this library's catanh changes the shared text and so catan's docstring too;
   one of glibc's changes only this line. */
#define CATANH_ACCURACY_TEXT INVERSE_TANGENT_ACCURACY "4.76 ulp, 62% to 100%).\n"
/* The shared 1.47 ulp holds for catan because its sets are catanh's points multiplied by -i. For
   such a point, catan(-iz) = -i catanh(z), so the same two numbers appear with the parts exchanged
   and one sign changed, and the error of each part in its own ulps is the same. That argument
   needs the bit for bit identity stated in CATAN_DOC; if the two functions ever stopped sharing
   their operations, each would need its own text. glibc's worst error does differ between the two,
   4.13 here against 4.76, so it stays outside the shared part. */
#define CATAN_ACCURACY_TEXT INVERSE_TANGENT_ACCURACY "4.13 ulp, 62% to 100%).\n"

/* At z = 2 +- i0 the quotient 4x/((1 - x)^2 + y^2) is 8, and log1p(8)/4 = 0.549; atan2 of +-0 and
   -3 is +-pi, half of which gives the two sides of the cut. Near 1 the squares can vanish: for z =
   1 + 1e-200i, y^2 underflows, so the form with log|1 - z| is used, giving about 230.6. The limits
   2^28 and 2^-28 are where the next term of the series is smaller by a factor of about 2^-56,
   below the rounding of a double, so the short forms lose nothing. */
#define CATANH_DOC                                                                         \
  "Inverse hyperbolic tangent of a complex number, elementwise.\n"                         \
  "\n"                                                                                     \
  "(1/2) log((1 + z)/(1 - z)), its imaginary part in [-pi/2, pi/2]: for z = x + iy at\n"   \
  "|x| + i|y| (the signs put back: odd and conj-symmetric bit for bit), Re = (1/4)\n"      \
  "log1p(4x/((1 - x)^2 + y^2)), Im = (1/2) atan2(2y, 1 - x^2 - y^2), both denominators\n"  \
  "from exact squares in double-double; near +-1 Re = log(4x)/4 - log|1 - z|/2; beyond\n"  \
  "|z| = 2^28 Re = x/|z|^2, Im = pi/2 - y/|z|^2; below 2^-28 z itself.\n"                  \
  "\n"                                                                                     \
  "Parameters\n"                                                                           \
  "----------\n"                                                                           \
  "z : array_like\n"                                                                       \
  "    complex128 or complex64; other numbers are cast as numpy casts.\n"                  \
  "out, where, casting, dtype : as for every ufunc.\n"                                     \
  "\n"                                                                                     \
  "Returns\n"                                                                              \
  "-------\n"                                                                              \
  "ndarray or scalar\n"                                                                    \
  "    complex128: element by element the bits of the C function tavrin_catanh, on\n"      \
  "    every layout (strided, broadcast, in place). complex64: widened to double\n"        \
  "    (exactly), tavrin_catanh of it, each part rounded once to float.\n"                 \
  "\n"                                                                                     \
  "Accuracy\n"                                                                             \
  "--------\n" CATANH_ACCURACY_TEXT                                                        \
  "\n"                                                                                     \
  "Special values\n"                                                                       \
  "--------------\n"                                                                       \
  "C17 annex G's: catanh(+-0 + i0) = +-0 + i0; catanh(+-1 + i0) = +-inf + i0 (numpy's\n"   \
  "'divide'); catanh(x + i inf) = +0 + i pi/2; catanh(inf + iy) = +0 + i pi/2;\n"          \
  "catanh(inf + i NaN) = +0 + i NaN; catanh(+-0 + i NaN) = +-0 + i NaN; catanh(NaN +\n"    \
  "i inf) = +0 + i pi/2; NaN + i NaN for any other NaN part. catanh(2 +- i0) = 0.549...\n" \
  "+- i pi/2 on the two sides of the cut.\n"                                               \
  "\n"                                                                                     \
  "Floating-point warnings are numpy's, under np.errstate: 'divide' at +-1 +- i0,\n"       \
  "'underflow' where a part is subnormal and inexact, 'invalid' for a signalling NaN,\n"   \
  "nothing else.\n"
/* If catanh(iz) is p + iq, the result is q - ip. For z = +0 + 2i, iz is -2 + i0, whose catanh is
   -0.549 + i pi/2, so catan is pi/2 + 0.549i; with -0 the imaginary part of iz is -0 and the real
   part becomes -pi/2. The turn by i must therefore be an exchange of parts with a sign change, not
   a complex multiplication: (0 + 1i)(-0 + 2i) forms its imaginary part as 0 + (-0) = +0, which
   loses the sign and lands on the wrong side of the cut. The poles move from +-1 to +-i. */
#define CATAN_DOC                                                                        \
  "Inverse tangent of a complex number, elementwise.\n"                                  \
  "\n"                                                                                   \
  "catan(z) = -i catanh(iz) bit for bit: the operations of catanh with the parts\n"      \
  "exchanged and signs changed, its real part in [-pi/2, pi/2].\n"                       \
  "\n"                                                                                   \
  "Parameters\n"                                                                         \
  "----------\n"                                                                         \
  "z : array_like\n"                                                                     \
  "    complex128 or complex64; other numbers are cast as numpy casts.\n"                \
  "out, where, casting, dtype : as for every ufunc.\n"                                   \
  "\n"                                                                                   \
  "Returns\n"                                                                            \
  "-------\n"                                                                            \
  "ndarray or scalar\n"                                                                  \
  "    complex128: element by element the bits of the C function tavrin_catan, on\n"     \
  "    every layout (strided, broadcast, in place). complex64: widened to double\n"      \
  "    (exactly), tavrin_catan of it, each part rounded once to float.\n"                \
  "\n"                                                                                   \
  "Accuracy\n"                                                                           \
  "--------\n" CATAN_ACCURACY_TEXT                                                       \
  "(The sets are catanh's turned by -i.)\n"                                              \
  "\n"                                                                                   \
  "Special values\n"                                                                     \
  "--------------\n"                                                                     \
  "catanh's through catan(z) = -i catanh(iz): catan(+-i) has an infinite imaginary\n"    \
  "part (numpy's 'divide'); catan(+0 + 2i) = pi/2 + 0.549...i and catan(-0 + 2i) =\n"    \
  "-pi/2 + 0.549...i on the two sides of the cut.\n"                                     \
  "\n"                                                                                   \
  "Floating-point warnings are numpy's, under np.errstate: 'divide' at +-i,\n"           \
  "'underflow' where a part is subnormal and inexact, 'invalid' for a signalling NaN,\n" \
  "nothing else.\n"
/* The double-double logarithm is needed because an absolute error in w log z becomes a relative
   error of the result. For 2**1000 the exponent is about 693, where half an ulp is 2^-44; rounding
   it to one double could cost 256 units of 2^-52 in the power, so the tails of a and b are carried
   into the last step. The rule for z**0 comes before the others: 0**0 is 1, although Re w = 0
   otherwise gives NaN for a zero z. On the principal branch (-8)**(1/3) is about 1 + 1.732i, not
   -2. */
#define CPOW_DOC                                                                          \
  "Complex power z**w = exp(w log z), elementwise, on the principal branch.\n"            \
  "\n"                                                                                    \
  "log z in double-double per part (near |z| = 1 from log1p of x^2 + y^2 - 1 formed\n"    \
  "exactly), w log z from exact products, then e^a (cos b + i sin b) with the tails of\n" \
  "a and b carried, each part scaled by a power of two once.\n"                           \
  "\n"                                                                                    \
  "Parameters\n"                                                                          \
  "----------\n"                                                                          \
  "z, w : array_like\n"                                                                   \
  "    complex128 or complex64, broadcast together; other numbers are cast as numpy\n"    \
  "    casts.\n"                                                                          \
  "out, where, casting, dtype : as for every ufunc.\n"                                    \
  "\n"                                                                                    \
  "Returns\n"                                                                             \
  "-------\n"                                                                             \
  "ndarray or scalar\n"                                                                   \
  "    complex128: element by element the bits of the C function tavrin_cpow, on\n"       \
  "    every layout (strided, broadcast, in place). complex64: widened to double\n"       \
  "    (exactly), tavrin_cpow of it, each part rounded once to float.\n"                  \
  "\n"                                                                                    \
  "Accuracy\n"                                                                            \
  "--------\n"                                                                            \
  "complex128, each part in ulps of its own exact value, against MPC at 256 bits over\n"  \
  "10^6 random pairs per set (tools/cpow_report, docs/complex.md): see tavrin_cpow(3).\n" \
  "\n"                                                                                    \
  "Special values\n"                                                                      \
  "--------------\n"                                                                      \
  "z**0 = 1 + 0j for every z, NaN too; a NaN part elsewhere gives NaN + NaNj;\n"          \
  "0**w = 0 for Re w > 0, inf + 0j ('divide') for Re w < 0 with Im w = 0, inf + NaNj\n"   \
  "('divide') for Re w < 0 otherwise, NaN + NaNj ('invalid') for Re w = 0; infinite\n"    \
  "parts as exp(w log z) gives them (tavrin_cpow(3)).\n"                                  \
  "\n"                                                                                    \
  "Floating-point warnings are numpy's, under np.errstate: 'overflow' and\n"              \
  "'underflow' where a part is infinite or subnormal, and those of the special values.\n"

#endif /* TAVRIN_PYTHON_DOCSTRINGS_H */
