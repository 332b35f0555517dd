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
// Backstop for builds outside the project's own (a source compiled with the
// host's flags): never fuse a product into the addition that follows it. GCC
// at -Os fuses x - t*P1 on targets with an FMA instruction otherwise; its
// setting here matches the build's -ffp-contract=off, so inlining of the
// header functions used is unaffected.
#ifdef __clang__
#pragma clang fp contract(off)
// The floating-point flags are part of the results: Clang assumes by default
// that nobody reads them, and turns a quiet comparison into a signalling one
// (a quiet NaN argument then raises invalid). GCC keeps them by default.
#pragma clang fp exceptions(maytrap)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

#ifdef __cplusplus
#include <cfenv>
#if defined(__SSE2__) && (defined(__x86_64__) || defined(_M_X64))
#include <xmmintrin.h>
#define TAVRIN_FLAGS_IN_MXCSR 1
#endif

namespace tavrin {

// Clears the flags `raised` (as fetestexcept reports them). On x86-64, where
// double arithmetic sets them in MXCSR, there first: the C library's
// feclearexcept also stores and reloads the x87 environment (about 100 ns
// where this takes 30); then with feclearexcept those still set (the x87
// unit's, which only other code sets).
inline void clear_flags(int raised) {
#ifdef TAVRIN_FLAGS_IN_MXCSR
  unsigned bits = 0;  // MXCSR's exception bits
  if (raised & FE_INVALID) bits |= 0x01u;
  if (raised & FE_DIVBYZERO) bits |= 0x04u;
  if (raised & FE_OVERFLOW) bits |= 0x08u;
  if (raised & FE_UNDERFLOW) bits |= 0x10u;
  if (raised & FE_INEXACT) bits |= 0x20u;
  _mm_setcsr(_mm_getcsr() & ~bits);
  raised = std::fetestexcept(raised);
  if (raised == 0) return;
#endif
  std::feclearexcept(raised);
}

// The flags among `flags` that are set. On x86-64 from MXCSR alone, where
// double arithmetic sets them: the C library's fetestexcept also stores the
// x87 status word (about 15 ns a call, where this takes 2); the x87 unit's
// flags are only other code's.
inline int test_flags(int flags) {
#ifdef TAVRIN_FLAGS_IN_MXCSR
  const unsigned bits = _mm_getcsr();
  int raised = 0;
  if (bits & 0x01u) raised |= FE_INVALID;
  if (bits & 0x04u) raised |= FE_DIVBYZERO;
  if (bits & 0x08u) raised |= FE_OVERFLOW;
  if (bits & 0x10u) raised |= FE_UNDERFLOW;
  if (bits & 0x20u) raised |= FE_INEXACT;
  return raised & flags;
#else
  return std::fetestexcept(flags);
#endif
}

// The rounding mode of double arithmetic, as fegetround gives it. On x86-64
// from MXCSR's rounding control (bits 13 and 14: nearest, down, up, toward
// zero): the C library's fegetround reads the x87 control word, which double
// arithmetic does not use, through a call.
inline int rounding_mode() {
#ifdef TAVRIN_FLAGS_IN_MXCSR
  switch ((_mm_getcsr() >> 13) & 3u) {
    case 0:
      return FE_TONEAREST;
    case 1:
      return FE_DOWNWARD;
    case 2:
      return FE_UPWARD;
    default:
      return FE_TOWARDZERO;
  }
#else
  return std::fegetround();
#endif
}

// Round to nearest while in scope, the caller's mode restored after (and the
// flags left alone): for code whose operations are defined rounded to
// nearest, called in whatever mode.
class RoundToNearest {
 public:
  RoundToNearest() : mode_(rounding_mode()) {
    if (mode_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  }
  ~RoundToNearest() {
    if (mode_ != FE_TONEAREST) std::fesetround(mode_);
  }
  RoundToNearest(const RoundToNearest&) = delete;
  RoundToNearest& operator=(const RoundToNearest&) = delete;

 private:
  const int mode_;
};

}  // namespace tavrin
#endif

#endif  // TAVRIN_SUBR_FP_RULES_H
