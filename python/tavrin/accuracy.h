/* SPDX-License-Identifier: MIT */
/* Written by python/tools/docstrings.py from the tables of docs/complex.md
 * (accuracy_report --complex) and docs/python.md (python/tools/accuracy.py):
 * edit those, then run it. */
#ifndef TAVRIN_PYTHON_ACCURACY_H
#define TAVRIN_PYTHON_ACCURACY_H

/* Each line pairs this library's worst error with numpy's in brackets, as ACCURACY_HEAD tells the
   reader: near the poles 4.05 ulp here, 6.48 there. The sets come in the same order in the ctan,
   ccos, csin and cexp tables. Every table ends in a single newline, so the matching _FLOAT text
   follows it directly inside the docstring's Accuracy section. */
#define CTAN_ACCURACY                                                                \
  "near the poles 4.05 (6.48), near far poles 3.89 (5.94),\n"                        \
  "unit square 3.71 (5.47), 1 <= |b| <= 20 3.45 (6.23),\n"                           \
  "20 <= |b| <= 400 2.34 (4.66), overflow edge 0.00 (0.00), tiny 0.00 (0.00),\n"     \
  "the doubles nearest multiples of pi/2 as 2a 4.58 (196720), as a 4.71 (198037),\n" \
  "1e9 <= |a| <= 1e22 4.29 (5.77), 1 <= |a| <= 1000, b tiny 2.39 (3.23),\n"          \
  "random doubles 3.88 (4.61).\n"

/* These are ulps of float, not of double. The loop computes in double and rounds once, and 4.71
   double ulps are only about 4.71 / 2^29, or 9e-9, of a float ulp, so the bound prints as 0.500.
   The final blank line separates the Special values heading. */
#define CTAN_FLOAT                                                               \
  "complex64: within 0.500 ulp of float against MPC over 10^6 points per set,\n" \
  "where numpy's complex64 np.tan reaches 6.06 ulp.\n\n"

/* tanh(iw) = i tan w, so the points measured for one serve the other with the parts exchanged. */
#define CTANH_ACCURACY CTAN_ACCURACY
/* Not an alias like the table above: numpy's own figure differs, 6.31 against ctan's 6.06. */
#define CTANH_FLOAT                                                              \
  "complex64: within 0.500 ulp of float against MPC over 10^6 points per set,\n" \
  "where numpy's complex64 np.tanh reaches 6.31 ulp.\n\n"

/* In all four tables the bracketed figures for the multiples of pi/2 lie between 195000 and 199000
   ulp; they are not misplaced decimal points. */
#define CCOS_ACCURACY                                                                \
  "near the poles 1.97 (2.13), near far poles 1.96 (1.98),\n"                        \
  "unit square 1.92 (3.13), 1 <= |b| <= 20 1.95 (2.72),\n"                           \
  "20 <= |b| <= 400 1.95 (1.97), overflow edge 1.95 (2.69), tiny 0.50 (0.50),\n"     \
  "the doubles nearest multiples of pi/2 as 2a 1.89 (196918), as a 1.93 (195728),\n" \
  "1e9 <= |a| <= 1e22 1.91 (2.91), 1 <= |a| <= 1000, b tiny 1.44 (1.44),\n"          \
  "random doubles 1.79 (2.19).\n"

#define CCOS_FLOAT                                                               \
  "complex64: within 0.500 ulp of float against MPC over 10^6 points per set,\n" \
  "where numpy's complex64 np.cos reaches 3.08 ulp.\n\n"

#define CCOSH_ACCURACY CCOS_ACCURACY
#define CCOSH_FLOAT                                                              \
  "complex64: within 0.500 ulp of float against MPC over 10^6 points per set,\n" \
  "where numpy's complex64 np.cosh reaches 3.01 ulp.\n\n"

/* With b tiny numpy's figure is the lower one, 1.45 against 1.46, so the docstrings must not claim
   a gain on every set. */
#define CSIN_ACCURACY                                                                \
  "near the poles 1.93 (2.70), near far poles 1.97 (2.56),\n"                        \
  "unit square 1.92 (3.10), 1 <= |b| <= 20 1.92 (2.73),\n"                           \
  "20 <= |b| <= 400 1.95 (1.97), overflow edge 1.95 (2.69), tiny 0.00 (0.00),\n"     \
  "the doubles nearest multiples of pi/2 as 2a 1.91 (197481), as a 1.90 (197659),\n" \
  "1e9 <= |a| <= 1e22 1.96 (3.06), 1 <= |a| <= 1000, b tiny 1.46 (1.45),\n"          \
  "random doubles 1.89 (2.74).\n"

#define CSIN_FLOAT                                                               \
  "complex64: within 0.500 ulp of float against MPC over 10^6 points per set,\n" \
  "where numpy's complex64 np.sin reaches 2.89 ulp.\n\n"

#define CSINH_ACCURACY CSIN_ACCURACY
#define CSINH_FLOAT                                                              \
  "complex64: within 0.500 ulp of float against MPC over 10^6 points per set,\n" \
  "where numpy's complex64 np.sinh reaches 3.03 ulp.\n\n"

/* No second function shares this table. With b tiny numpy is again ahead, 0.52 against 0.58. */
#define CEXP_ACCURACY                                                                \
  "near the poles 1.99 (1.99), near far poles 1.94 (1.94),\n"                        \
  "unit square 1.91 (1.92), 1 <= |b| <= 20 1.91 (1.91),\n"                           \
  "20 <= |b| <= 400 1.95 (1.95), overflow edge 1.93 (2.61), tiny 0.00 (0.00),\n"     \
  "the doubles nearest multiples of pi/2 as 2a 1.90 (197292), as a 1.90 (197848),\n" \
  "1e9 <= |a| <= 1e22 1.92 (1.93), 1 <= |a| <= 1000, b tiny 0.58 (0.52),\n"          \
  "random doubles 1.90 (1.90).\n"

#define CEXP_FLOAT                                                               \
  "complex64: within 0.500 ulp of float against MPC over 10^6 points per set,\n" \
  "where numpy's complex64 np.exp reaches 1.99 ulp.\n\n"

#endif /* TAVRIN_PYTHON_ACCURACY_H */
