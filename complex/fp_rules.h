// SPDX-License-Identifier: MIT
// Included first by every source of the library. Each result is defined by the
// order of its IEEE double operations, each rounded to nearest on its own; the
// build compiles these sources with contraction off, and the checks below
// refuse the settings that would change the bits.
#ifndef TAVRIN_SUBR_FP_RULES_H
#define TAVRIN_SUBR_FP_RULES_H

#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "tavrin_subr must not be compiled with fast-math: its results depend on IEEE semantics"
#endif
#if defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || defined(__NO_SIGNED_ZEROS__)
#error "tavrin_subr must not be compiled with value-changing floating-point optimisations"
#endif
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "tavrin_subr needs each double operation rounded to double (FLT_EVAL_METHOD 0)"
#endif
#ifdef __clang__
// Backstop for builds outside the project's own: never fuse a product into the
// addition that follows it.
#pragma clang fp contract(off)
#endif

#endif  // TAVRIN_SUBR_FP_RULES_H
