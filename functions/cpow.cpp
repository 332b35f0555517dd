// SPDX-License-Identifier: MIT
// tavrin_cpow and tavrin_cpow_n: z^w = exp(w log z) on the principal branch.
// Finite nonzero z and w take the template of mathlib/layer_cpow.h (its
// method, flags and accuracy are described there); the rest, the special
// values below, are taken apart first. The template calls the own layer's
// kernels (log, atan2, exp, sincos) directly, not the math layer, so its
// bits are the same over every layer.
//
// Special values (C17 leaves cpow's open; these follow z^w = exp(w log z)
// and Python's z ** w):
//   z^(+-0 +- i0) = 1 + i0 for every z, NaN and infinities included;
//   else a NaN part in z or w gives NaN + i NaN (invalid only for a
//   signalling NaN);
//   0^w (either zero's sign) = +0 + i0 for Re w > 0, whatever Im w;
//   +inf + i0 with divide-by-zero for Re w < 0 and Im w = 0; +inf + i NaN
//   with divide-by-zero for Re w < 0 and Im w != 0 (|0^w| is infinite, its
//   angle undefined); NaN + i NaN with invalid for Re w = 0, Im w != 0;
//   otherwise (z or w infinite) cexp(w L), L = log|z| + i arg z (log|z| =
//   +inf for an infinite z), w L the C library's complex product (C17
//   G.5.1: an infinite part stays infinite), cexp the library's (C17
//   G.6.3.1), with their flags.
//
// With Google Highway both run the template compiled once per instruction
// set by foreach_target.h and chosen at the first call for the running CPU:
// the scalar function on a vector of equal lanes, the array form on whole
// vectors, whose special lanes compute at z = 1, w = 1 (exact, no flag) and
// take the scalar function's special value afterwards. The last elements
// that do not fill a vector, and arrays shorter than kCpowScalarBelow, take
// the scalar function. Without Highway the template on the plain scalar kit,
// and a loop over it. Both compute in round to nearest whatever the caller's
// mode; the array form keeps the flags raised before the call.
#include <cfenv>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>

#include "fp_rules.h"
#include "tavrin_complex.h"

using complex = std::complex<double>;

#ifndef TAVRIN_FN_CPOW_SHARED
// Read once (foreach_target.h's loop re-reads this file below).
#define TAVRIN_FN_CPOW_SHARED
namespace tavrin_fn {
namespace {

// Whether z^w takes the template: every part finite, z and w not zero.
inline bool cpow_regular(complex z, complex w) {
  return std::isfinite(z.real()) && std::isfinite(z.imag()) && std::isfinite(w.real()) &&
         std::isfinite(w.imag()) && (z.real() != 0.0 || z.imag() != 0.0) &&
         (w.real() != 0.0 || w.imag() != 0.0);
}

// u v, with 0 times an infinity a zero of the product's sign.
inline double part_product(double u, double v) {
  if ((u == 0.0 && std::isinf(v)) || (std::isinf(u) && v == 0.0)) {
    return std::copysign(1.0, u) * std::copysign(0.0, v);
  }
  return u * v;
}

// The special values of the header comment, for z, w not regular. The angle
// of an infinite z is one of atan2's exact-case constants (0, pi/4, pi/2,
// 3pi/4, pi with a sign); log|z| of a finite z enters only through its sign
// and whether it is 0, w being infinite.
complex cpow_special(complex z, complex w) {
  const double x = z.real(), y = z.imag(), c = w.real(), d = w.imag();
  if (c == 0.0 && d == 0.0) return {1.0, 0.0};
  if (std::isnan(x) || std::isnan(y) || std::isnan(c) || std::isnan(d)) {
    const double nan = (x + y) + (c + d);  // invalid only for a signalling NaN
    return {nan, nan};
  }
  if (x == 0.0 && y == 0.0) {
    const double zero = std::fabs(x);
    if (c > 0.0) return {0.0, 0.0};
    if (c < 0.0) {
      const double inf = 1.0 / zero;  // divide-by-zero
      return {inf, d == 0.0 ? 0.0 : std::numeric_limits<double>::quiet_NaN()};
    }
    const double nan = zero / zero;  // invalid
    return {nan, nan};
  }
  // z or w infinite: exp(w log z).
  // log|z| of a finite z (w infinite) with its flags held back: only its
  // sign and whether it is 0 reach the result.
  const bool z_infinite = std::isinf(x) || std::isinf(y);
  double lr = HUGE_VAL;
  if (!z_infinite) {
    std::fenv_t env;
    std::feholdexcept(&env);
    lr = std::log(std::hypot(x, y));
    std::fesetenv(&env);
  }
  const double li = std::atan2(y, x);
  // A zero part of w contributes nothing to w log z (not even a zero's
  // sign), an infinite log|z| included.
  const double t_re = d == 0.0   ? part_product(c, lr)
                      : c == 0.0 ? -part_product(d, li)
                                 : part_product(c, lr) - part_product(d, li);
  const double t_im = d == 0.0   ? part_product(c, li)
                      : c == 0.0 ? part_product(d, lr)
                                 : part_product(c, li) + part_product(d, lr);
  // exp(0 +- i0) = 1 +- i0 exactly (w infinite beside log z = 0).
  if (t_re == 0.0 && t_im == 0.0) return {1.0, t_im};
  // A NaN part from inf - inf has the sign of the CPU's default NaN
  // (negative on x86-64, positive on ppc64le and riscv64), which cexp's zero
  // parts then take: made positive, the same bits on every architecture.
  return tavrin_cexp(complex(std::isnan(t_re) ? std::fabs(t_re) : t_re,
                             std::isnan(t_im) ? std::fabs(t_im) : t_im));
}

}  // namespace
}  // namespace tavrin_fn
#endif

#if TAVRIN_SUBR_HAVE_HWY

#ifndef HWY_NAMESPACE
// Read once, before foreach_target.h's loop re-reads this file: the scalar
// kit (the loop's passes take the targets' templates).
#include "layer_steps.h"
#endif

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cpow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_cpow.h"   // the template, for the target being compiled
#include "layer_lanes.h"  // the vector kit, for the target

HWY_BEFORE_NAMESPACE();
namespace tavrin_fn {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
namespace layer = tavrin_layer::HWY_NAMESPACE;
using L = layer::VectorLanes;

// z^w on a vector whose lanes all hold z and w (as tavrin_csqrt: blends
// where the scalar kit would branch). The same bits and flags.
complex CpowOne(complex z, complex w) {
  if (!cpow_regular(z, w)) return cpow_special(z, w);
  const L::D d;
  L::V re, im;
  layer::cpow<L>(hn::Set(d, z.real()), hn::Set(d, z.imag()), hn::Set(d, w.real()),
                 hn::Set(d, w.imag()), re, im);
  return {hn::GetLane(re), hn::GetLane(im)};
}

// z^w over the whole vectors of the first elements (none on a target of
// one lane); returns how many it computed. z, w and out hold 2n doubles,
// real part first; out may be z or w (each vector is loaded before it is
// stored).
size_t CpowN(size_t n, const double* z, const double* w, double* out) {
  const L::D d;
  const size_t lanes = hn::Lanes(d);
  if (lanes == 1) return 0;
  const size_t m = n - n % lanes;
  const L::V one = hn::Set(d, 1.0);
  const L::V zero = hn::Zero(d);
  for (size_t i = 0; i < m; i += lanes) {
    L::V x, y, c, e, re, im;
    hn::LoadInterleaved2(d, z + 2 * i, x, y);
    hn::LoadInterleaved2(d, w + 2 * i, c, e);
    const auto finite = hn::And(hn::And(hn::IsFinite(x), hn::IsFinite(y)),
                                hn::And(hn::IsFinite(c), hn::IsFinite(e)));
    const auto z_zero = hn::And(hn::Eq(x, zero), hn::Eq(y, zero));
    const auto w_zero = hn::And(hn::Eq(c, zero), hn::Eq(e, zero));
    const auto regular = hn::AndNot(hn::Or(z_zero, w_zero), finite);
    if (hn::AllTrue(d, regular)) {
      layer::cpow<L>(x, y, c, e, re, im);
      hn::StoreInterleaved2(re, im, d, out + 2 * i);
      continue;
    }
    // The special lanes' values, read before the store (out may be z or w);
    // a vector of special lanes alone skips the template.
    complex special[HWY_MAX_BYTES / sizeof(double)];
    bool is_special[HWY_MAX_BYTES / sizeof(double)];
    for (size_t j = 0; j < lanes; ++j) {
      const complex zj(z[2 * (i + j)], z[2 * (i + j) + 1]);
      const complex wj(w[2 * (i + j)], w[2 * (i + j) + 1]);
      is_special[j] = !cpow_regular(zj, wj);
      if (is_special[j]) special[j] = cpow_special(zj, wj);
    }
    if (!hn::AllFalse(d, regular)) {
      layer::cpow<L>(hn::IfThenElse(regular, x, one), hn::IfThenElse(regular, y, zero),
                     hn::IfThenElse(regular, c, one), hn::IfThenElse(regular, e, zero), re, im);
      hn::StoreInterleaved2(re, im, d, out + 2 * i);
    }
    for (size_t j = 0; j < lanes; ++j) {
      if (!is_special[j]) continue;
      out[2 * (i + j)] = special[j].real();
      out[2 * (i + j) + 1] = special[j].imag();
    }
  }
  return m;
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_fn
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_fn {
HWY_EXPORT(CpowOne);
HWY_EXPORT(CpowN);

extern "C" complex tavrin_cpow(complex z, complex w) {
  const tavrin::RoundToNearest nearest;
  return HWY_DYNAMIC_DISPATCH(CpowOne)(z, w);
}

// Below this length the scalar function, without the dispatch.
constexpr size_t kCpowScalarBelow = 4;

extern "C" void tavrin_cpow_n(size_t n, const complex* z, const complex* w, complex* out) {
  size_t done = 0;
  if (n >= kCpowScalarBelow) {
    const tavrin::RoundToNearest nearest;
    done = HWY_DYNAMIC_DISPATCH(CpowN)(n, reinterpret_cast<const double*>(z),
                                       reinterpret_cast<const double*>(w),
                                       reinterpret_cast<double*>(out));
  }
  for (size_t i = done; i < n; ++i) out[i] = tavrin_cpow(z[i], w[i]);
}
}  // namespace tavrin_fn
#endif  // HWY_ONCE

#else  // the template on the plain scalar kit, and a loop over it

#include "layer_cpow.h"

extern "C" complex tavrin_cpow(complex z, complex w) {
  const tavrin::RoundToNearest nearest;
  if (!tavrin_fn::cpow_regular(z, w)) return tavrin_fn::cpow_special(z, w);
  double re, im;
  tavrin_layer::scalar::cpow<tavrin_layer::ScalarLanes>(z.real(), z.imag(), w.real(), w.imag(), re,
                                                        im);
  return {re, im};
}

extern "C" void tavrin_cpow_n(size_t n, const complex* z, const complex* w, complex* out) {
  for (size_t i = 0; i < n; ++i) out[i] = tavrin_cpow(z[i], w[i]);
}

#endif
