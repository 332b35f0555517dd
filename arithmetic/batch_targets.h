// SPDX-License-Identifier: MIT
// What the batch kernels compile for, shared by the support routines'
// kernels (complex/batch.cpp) and the complex functions' (functions/batch.cpp):
// the Highway targets, and SLEEF's vector variants for each of them.
//
// Included twice by a kernel source: before hwy/foreach_target.h, for the
// target list and SLEEF's declarations (once), and after hwy/highway.h, where
// it names SLEEF's variant for the target being compiled:
// TAVRIN_SLEEF_VECTOR(exp) is the function that takes and returns that
// target's raw vector, defined only where the source is built over SLEEF's
// layer (TAVRIN_SUBR_BATCH_SLEEF) and SLEEF has a variant for the target.
#ifndef TAVRIN_BATCH_TARGETS_H
#define TAVRIN_BATCH_TARGETS_H

#ifndef TAVRIN_SUBR_BATCH_SLEEF
#define TAVRIN_SUBR_BATCH_SLEEF 0
#endif
// Over the library's own layer (TAVRIN_SUBR_BATCH_OWN) the kernels run its
// templates on vectors (mathlib/layer_steps.h), which give the scalar bits.
#ifndef TAVRIN_SUBR_BATCH_OWN
#define TAVRIN_SUBR_BATCH_OWN 0
#endif

// SLEEF's variants of its deterministic 1.0-ulp family without fused
// multiply-add: every lane has the bits of the scalar layer.
#if TAVRIN_SUBR_BATCH_SLEEF
#include <sleef.h>
#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
// sleef.h declares the AVX and AVX-512 variants only where the whole file is
// compiled for them; here only the kernels that call them are. Declared with
// their target, so that the vector arguments pass in AVX registers.
extern "C" {
#ifndef __AVX__
__attribute__((target("avx"))) __m256d Sleef_cinz_expd4_u10avx(__m256d);
__attribute__((target("avx"))) __m256d Sleef_cinz_coshd4_u10avx(__m256d);
__attribute__((target("avx"))) __m256d Sleef_cinz_sinhd4_u10avx(__m256d);
#endif
#ifndef __AVX512F__
__attribute__((target("avx512f"))) __m512d Sleef_cinz_expd8_u10avx512fnofma(__m512d);
__attribute__((target("avx512f"))) __m512d Sleef_cinz_coshd8_u10avx512fnofma(__m512d);
__attribute__((target("avx512f"))) __m512d Sleef_cinz_sinhd8_u10avx512fnofma(__m512d);
#endif
}
#endif

// SLEEF's functions assume round to nearest (in the directed modes they are
// wrong by up to 1.6e10 ulp): the kernels call them in it (tavrin::
// RoundToNearest), the caller's mode restored after, as the scalar layer
// does.
#include "fp_rules.h"
#endif

// AVX3_DL among the compiled targets: Highway 1.0.3 otherwise leaves it out,
// and fails to compile where it is the baseline (-march=native on Ice Lake,
// Zen 4 and later). The build defines it too, for every source that includes
// Highway.
#ifndef HWY_WANT_AVX3_DL
#define HWY_WANT_AVX3_DL 1
#endif

#endif  // TAVRIN_BATCH_TARGETS_H

// ---- SLEEF's variant for the target being compiled -----------------------

#ifdef HWY_TARGET
#undef TAVRIN_SLEEF_VECTOR
#if TAVRIN_SUBR_BATCH_SLEEF && HWY_ARCH_X86 && HWY_TARGET == HWY_SSSE3
#define TAVRIN_SLEEF_VECTOR(f) Sleef_cinz_##f##d2_u10sse2
#elif TAVRIN_SUBR_BATCH_SLEEF && HWY_ARCH_X86 && HWY_TARGET == HWY_SSE4
#define TAVRIN_SLEEF_VECTOR(f) Sleef_cinz_##f##d2_u10sse4
#elif TAVRIN_SUBR_BATCH_SLEEF && HWY_ARCH_X86 && HWY_TARGET == HWY_AVX2
#define TAVRIN_SLEEF_VECTOR(f) Sleef_cinz_##f##d4_u10avx
#elif TAVRIN_SUBR_BATCH_SLEEF && HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
#define TAVRIN_SLEEF_VECTOR(f) Sleef_cinz_##f##d8_u10avx512fnofma
#elif TAVRIN_SUBR_BATCH_SLEEF && HWY_ARCH_ARM_A64 && HWY_TARGET == HWY_NEON
#define TAVRIN_SLEEF_VECTOR(f) Sleef_cinz_##f##d2_u10advsimdnofma
#endif
// TAVRIN_OWN_VECTOR(f)(v): the own layer's f on every lane of v, for the
// target being compiled (after layer_lanes.h and layer_steps.h).
#undef TAVRIN_OWN_VECTOR
#if TAVRIN_SUBR_BATCH_OWN
#define TAVRIN_OWN_VECTOR(f) \
  tavrin_layer::HWY_NAMESPACE::f<tavrin_layer::HWY_NAMESPACE::VectorLanes>
#endif
#endif
