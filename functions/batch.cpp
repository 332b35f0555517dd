// SPDX-License-Identifier: MIT
// The batch forms tavrin_ctan_n ... tavrin_cexp_n: w[i] has the bits of the
// scalar function on z[i].
//
// With Google Highway (TAVRIN_SUBR_HAVE_HWY) the kernels run the templates of
// function_steps.h on vectors, compiled once per instruction set by
// foreach_target.h and chosen at the first call for the running CPU. The
// arrays go in chunks of 128. Each chunk sorts its elements by the path the
// scalar function takes: the main path; the second (the saturated tangent,
// or e^x as E 2^k beyond the exponential's range); or the scalar function
// itself, element by element (special values, and |a| >= 2^1022 for tan). A
// chunk of the main path alone is worked where it lies. Otherwise, over the
// C library's layer, each path's elements are gathered together, so that each
// element makes its own layer calls and pays for its own path only; over
// SLEEF's vectors, whose lanes may compute values nobody keeps, the path of
// most elements runs over the whole chunk and the others' elements are
// gathered and written over it. The main path partitions likewise: the
// hyperbolic pair comes from _cchsh_n, with the arguments of _cchsh's two
// paths apart where enough vectors mix them (those of its first path then
// take _cosh and _sinh from the layer itself), the series from _ctans_n on
// the elements whose denominator cancels (on all of them where most do).
//
// Over the library's own layer (TAVRIN_SUBR_BATCH_OWN) the kernels run its
// templates (mathlib/layer_steps.h) on vectors, whose lanes have the scalar
// layer's bits. Over the C library's layer they make the layer calls the
// scalar function makes, element by element, and the rest in vectors. Over SLEEF's
// layer (TAVRIN_SUBR_BATCH_SLEEF) they call SLEEF's vector sincos, sin, exp,
// cosh and sinh, whose lanes have the bits of the scalar layer. Lanes that
// compute values nobody keeps (padding, linear pairs, other paths' elements,
// the series of elements that do not cancel) may raise floating-point
// exception flags the scalar calls would not: they are held at quiet
// points where that is cheap, each chunk runs with the caller's flags held,
// and a flag (invalid, overflow, underflow, divide-by-zero) the vectors
// raised stands only where the scalar function raises it for an element of
// the chunk (a witness); else the chunk is computed again by the scalar
// function, whose flags (and bits, the same) are then the chunk's. Inexact,
// which C leaves unspecified for its library, is as the vectors raise it.
// Without Highway each batch form is a loop over the scalar function.
//
// Short arrays (below 8 elements or one vector) and a tail of fewer than 4
// elements past whole vectors take the scalar function, which costs less
// there than a vector (vector_elements).
#include <cfenv>
#include <cmath>
#include <complex>
#include <cstddef>

#include "fp_rules.h"
#include "nearest_entries.h"
#include "tavrin_complex.h"

using complex = std::complex<double>;

#if TAVRIN_SUBR_HAVE_HWY

#include <array>
#include <cstdint>
#include <cstring>

#include "mathlib.h"
#include "tavrin_subr.h"

#ifndef TAVRIN_FN_SLEEF_ARRAYS
#define TAVRIN_FN_SLEEF_ARRAYS 0
#endif
#if TAVRIN_FN_SLEEF_ARRAYS
#include "sleef_arrays.h"
#endif

// Over SLEEF's layer (TAVRIN_SUBR_BATCH_SLEEF) the kernels call its vector
// sincos, sin, exp, cosh and sinh (batch_targets.h, beside the support
// routines' kernels).
#include "batch_targets.h"

// (Found in this directory, which comes first on the include path.)
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "batch.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "batch_blocks.h"  // over_blocks and over_chunks, for the target being compiled
#if TAVRIN_SUBR_BATCH_OWN
#include "layer_lanes.h"  // the own layer's lane kit and templates, for the target
#endif
#include "batch_targets.h"   // the layer's vectors for the target being compiled
#include "function_steps.h"  // the templates, for the target being compiled

HWY_BEFORE_NAMESPACE();
namespace tavrin_fn {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using tavrin::HWY_NAMESPACE::kMaxLanes;
using tavrin::HWY_NAMESPACE::over_blocks;
using tavrin::HWY_NAMESPACE::over_chunks;

// The lane kit of a vector of doubles.
struct VectorLanes : tavrin::HWY_NAMESPACE::VectorLanesBase {
  // As the scalar kit's a < b ? a : b and a > b ? a : b for numbers (exp_reduce
  // is given finite arguments only).
  static V min(V a, V b) { return hn::Min(a, b); }
  static V max(V a, V b) { return hn::Max(a, b); }
  static V round_to_integer(V v) { return sub(add(v, set(kRoundToInteger)), set(kRoundToInteger)); }
  // 2^k for integer-valued k in [-1022, 1023], from its bit pattern.
  static V pow2(V k) {
    const hn::RebindToSigned<D> di;
    return hn::BitCast(D(), hn::ShiftLeft<52>(hn::Add(hn::ConvertTo(di, k), hn::Set(di, 1023))));
  }
};

using D = VectorLanes::D;
using V = VectorLanes::V;
using M = VectorLanes::M;
using L = VectorLanes;

// The double nearest pi/2: the lanes of a chunk's pole path that hold other
// elements compute with it, and their values are not kept.
// 0x3FF921FB54442D18 = 1.5707963267948966
constexpr double kHalfPiNearest = 0x1.921fb54442d18p+0;
TAVRIN_FN_BITS_ARE(kHalfPiNearest, 0x3FF921FB54442D18u);

// Elements per chunk: a multiple of every target's lane count.
constexpr size_t kChunk = 128;
static_assert(kChunk % kMaxLanes == 0, "whole vectors per chunk");

// One value per element of a chunk, aligned for whole vectors.
struct HWY_ALIGN Column {
  double v[kChunk];
  operator double*() { return v; }
};

// n rounded up to whole vectors, at least one: over_vectors visits one for n
// = 0 too, whose lanes then hold the padding.
HWY_INLINE size_t whole(size_t n) {
  const size_t lanes = hn::Lanes(D());
  return n == 0 ? lanes : (n + lanes - 1) / lanes * lanes;
}

// Fills the lanes past the n elements of v, up to whole vectors, with value:
// the vectors over the array then compute with defined, harmless lanes.
HWY_INLINE void pad(double* v, size_t n, double value) {
  for (size_t k = n; k < whole(n); ++k) v[k] = value;
}

// Calls f(k) for the first lane k of each vector over n elements, and once
// for n = 0.
template <class F>
HWY_INLINE void over_vectors(size_t n, F f) {
  const size_t lanes = hn::Lanes(D());
  size_t k = 0;
  do {
    f(k);
    k += lanes;
  } while (k < n);
}

// Stores u and v at lane k of two columns.
HWY_INLINE void store_pair(V u, V v, double* a, double* b, size_t k) {
  hn::Store(u, D(), a + k);
  hn::Store(v, D(), b + k);
}

// ---- gathering the elements of a path ------------------------------------

// Appends the elements k + j of the columns from whose lanes j mask selects,
// and their positions k + j, at index m of the columns values and at; returns
// the new m. Without branches: every lane is written, and m counts the
// selected ones. (A loop of scalars: Highway's CompressStore copies its
// lookup table at every call on AVX2.) The columns from hold whole vectors.
template <size_t kValues>
HWY_INLINE size_t append_lanes(M mask, size_t k, const std::array<const double*, kValues>& from,
                               const std::array<double*, kValues>& values, double* at, size_t m) {
  const D d;
  std::uint8_t bits[(kMaxLanes + 7) / 8] = {};
  hn::StoreMaskBits(d, mask, bits);
  for (size_t j = 0; j < hn::Lanes(d); ++j) {
    for (size_t i = 0; i < kValues; ++i) values[i][m] = from[i][k + j];
    at[m] = static_cast<double>(k + j);
    m += (bits[j / 8] >> (j % 8)) & 1u;
  }
  return m;
}

// The positions of a path's elements in their chunk.
// The positions of a path's elements in their chunk (as doubles, as
// append_lanes writes them).
struct Positions {
  double at[kChunk];
  size_t n = 0;
  size_t operator[](size_t k) const { return static_cast<size_t>(at[k]); }
  // Appends the positions k + j of the lanes j of mask.
  void append(M mask, size_t k) { n = append_lanes<0>(mask, k, {}, {}, at, n); }
};

// dst[k] = src[p[k]], padded with value.
HWY_INLINE void gather(const Positions& p, const double* src, double* dst, double value) {
  for (size_t k = 0; k < p.n; ++k) dst[k] = src[p[k]];
  pad(dst, p.n, value);
}

// dst[p[k]] = src[k].
HWY_INLINE void scatter(const Positions& p, const double* src, double* dst) {
  for (size_t k = 0; k < p.n; ++k) dst[p[k]] = src[k];
}

// t with its lanes in the linear range (is_linear) replaced by 0, in zeroed,
// where it has such lanes (else t itself): the layer's polynomials at a tiny
// t underflow, which the scalar functions, taking (t, 1) or (1, t) there
// without a call, do not.
HWY_INLINE const double* linear_at_zero(size_t n, const double* t, double* zeroed) {
  const D d;
  bool any = false;
  over_vectors(n, [&](size_t k) {
    const V v = hn::Load(d, t + k);
    const M linear = is_linear<L>(v);
    any = any || !hn::AllFalse(d, linear);
    hn::Store(hn::IfThenZeroElse(linear, v), d, zeroed + k);
  });
  return any ? zeroed : t;
}

// ---- the layer's functions -------------------------------------------------

// Over the own layer's templates or SLEEF's vector functions, the layer's
// functions run on whole vectors (TAVRIN_FN_LAYER_VECTORS); else the kernels
// make its calls element by element.
#undef TAVRIN_FN_LAYER_VECTORS
#undef TAVRIN_FN_LANE_CALLS
#if defined(TAVRIN_OWN_VECTOR) || defined(TAVRIN_SLEEF_VECTOR)
#define TAVRIN_FN_LAYER_VECTORS 1
#endif

// Whether the layer's sine and cosine are t and 1, and its hyperbolic cosine
// and sine 1 and t, in the linear range (is_linear) by themselves, as the
// own layer's are.
#if defined(TAVRIN_OWN_VECTOR)
constexpr bool kLayerLinearItself = true;
#else
constexpr bool kLayerLinearItself = false;
#endif

#ifdef TAVRIN_FN_LAYER_VECTORS

#if defined(TAVRIN_OWN_VECTOR)
// The own layer's functions on the lanes of one vector, as the pairs take
// them (TAVRIN_FN_LANE_CALLS): the pairs over a column then make one pass,
// without a column of zeroed arguments. The lanes of the linear range
// compute at 0 (linear_at_zero says why) and take (t, 1), or (1, t) for the
// hyperbolic pair. (A path's two calls stay in passes of their own: sincos
// and the exponential in one loop measured slower on AVX2 and AVX3.)
#define TAVRIN_FN_LANE_CALLS 1
HWY_INLINE void circular_pair_of(V t, V& s, V& c) {
  const M linear = is_linear<L>(t);
  V sv, cv;
  TAVRIN_OWN_VECTOR(sincos)(hn::IfThenZeroElse(linear, t), sv, cv);
  s = hn::IfThenElse(linear, t, sv);
  c = hn::IfThenElse(linear, hn::Set(D(), 1.0), cv);
}
HWY_INLINE void hyperbolic_pair_of(V t, V& ch, V& sh) {
  const M linear = is_linear<L>(t);
  V cv, sv;
  TAVRIN_OWN_VECTOR(cosh_sinh)(hn::IfThenZeroElse(linear, t), cv, sv);
  ch = hn::IfThenElse(linear, hn::Set(D(), 1.0), cv);
  sh = hn::IfThenElse(linear, t, sv);
}

HWY_INLINE void layer_sincos(size_t n, const double* t, double* s, double* c) {
  const D d;
  over_vectors(n, [&](size_t k) {
    V sv, cv;
    TAVRIN_OWN_VECTOR(sincos)(hn::Load(d, t + k), sv, cv);
    store_pair(sv, cv, s, c, k);
  });
}
HWY_INLINE void layer_sin(size_t n, const double* t, double* s) {
  const D d;
  over_vectors(n, [&](size_t k) {
    V sv, cv;
    TAVRIN_OWN_VECTOR(sincos)(hn::Load(d, t + k), sv, cv);
    hn::Store(sv, d, s + k);
  });
}
HWY_INLINE void layer_exp(size_t n, const double* x, double* e) {
  const D d;
  over_vectors(n,
               [&](size_t k) { hn::Store(TAVRIN_OWN_VECTOR(exp)(hn::Load(d, x + k)), d, e + k); });
}
HWY_INLINE void layer_cosh_sinh(size_t n, const double* x, double* c, double* s) {
  const D d;
  over_vectors(n, [&](size_t k) {
    V cv, sv;
    TAVRIN_OWN_VECTOR(cosh_sinh)(hn::Load(d, x + k), cv, sv);
    store_pair(cv, sv, c, s, k);
  });
}
#elif TAVRIN_FN_SLEEF_ARRAYS && HWY_ARCH_X86_64 && HWY_TARGET <= HWY_AVX2
// SLEEF's 256- and 512-bit variants over arrays (sleef_arrays.h).
#if HWY_TARGET == HWY_AVX2
#define TAVRIN_SLEEF_ARRAY(f) tavrin_sleef_##f##_avx
#else
#define TAVRIN_SLEEF_ARRAY(f) tavrin_sleef_##f##_avx512
#endif
HWY_INLINE void layer_sincos(size_t n, const double* t, double* s, double* c) {
  const tavrin::RoundToNearest nearest;
  TAVRIN_SLEEF_ARRAY(sincos)(whole(n), t, s, c);
}
HWY_INLINE void layer_sin(size_t n, const double* t, double* s) {
  const tavrin::RoundToNearest nearest;
  TAVRIN_SLEEF_ARRAY(sin)(whole(n), t, s);
}
HWY_INLINE void layer_exp(size_t n, const double* x, double* e) {
  const tavrin::RoundToNearest nearest;
  TAVRIN_SLEEF_ARRAY(exp)(whole(n), x, e);
}
HWY_INLINE void layer_cosh_sinh(size_t n, const double* x, double* c, double* s) {
  const tavrin::RoundToNearest nearest;
  TAVRIN_SLEEF_ARRAY(cosh_sinh)(whole(n), x, c, s);
}
#undef TAVRIN_SLEEF_ARRAY
#else
HWY_INLINE void layer_sincos(size_t n, const double* t, double* s, double* c) {
  const tavrin::RoundToNearest nearest;
  const D d;
  over_vectors(n, [&](size_t k) {
    const auto sc = TAVRIN_SLEEF_VECTOR(sincos)(hn::Load(d, t + k).raw);
    store_pair(V{sc.x}, V{sc.y}, s, c, k);
  });
}
HWY_INLINE void layer_sin(size_t n, const double* t, double* s) {
  const tavrin::RoundToNearest nearest;
  const D d;
  over_vectors(n, [&](size_t k) {
    hn::Store(V{TAVRIN_SLEEF_VECTOR(sin)(hn::Load(d, t + k).raw)}, d, s + k);
  });
}
HWY_INLINE void layer_exp(size_t n, const double* x, double* e) {
  const tavrin::RoundToNearest nearest;
  const D d;
  over_vectors(n, [&](size_t k) {
    hn::Store(V{TAVRIN_SLEEF_VECTOR(exp)(hn::Load(d, x + k).raw)}, d, e + k);
  });
}
HWY_INLINE void layer_cosh_sinh(size_t n, const double* x, double* c, double* s) {
  const tavrin::RoundToNearest nearest;
  const D d;
  over_vectors(n, [&](size_t k) {
    const V v = hn::Load(d, x + k);
    store_pair(V{TAVRIN_SLEEF_VECTOR(cosh)(v.raw)}, V{TAVRIN_SLEEF_VECTOR(sinh)(v.raw)}, c, s, k);
  });
}
#endif

// sin t and cos t as circular_pair takes them: (t, 1) in the linear range,
// else the layer's sincos, on whole vectors (t padded).
HWY_INLINE void circular_pairs(size_t n, const double* t, double* s, double* c) {
  const D d;
#ifdef TAVRIN_FN_LANE_CALLS
  over_vectors(n, [&](size_t k) {
    V sv, cv;
    circular_pair_of(hn::Load(d, t + k), sv, cv);
    store_pair(sv, cv, s, c, k);
  });
#else
  Column zeroed;
  const double* u = linear_at_zero(n, t, zeroed);
  layer_sincos(n, u, s, c);
  if (u == t) return;
  over_vectors(n, [&](size_t k) {
    const V v = hn::Load(d, t + k);
    const M linear = is_linear<L>(v);
    store_pair(hn::IfThenElse(linear, v, hn::Load(d, s + k)),
               hn::IfThenElse(linear, hn::Set(d, 1.0), hn::Load(d, c + k)), s, c, k);
  });
#endif
}

// sin t alone as sin_double_angle takes it: t in the linear range, else
// the layer's sin, on whole vectors (t padded).
HWY_INLINE void sines(size_t n, const double* t, double* s) {
  const D d;
  Column zeroed;
  const double* u = linear_at_zero(n, t, zeroed);
  layer_sin(n, u, s);
  if (u == t) return;
  over_vectors(n, [&](size_t k) {
    const V v = hn::Load(d, t + k);
    hn::Store(hn::IfThenElse(is_linear<L>(v), v, hn::Load(d, s + k)), d, s + k);
  });
}

// e[k] = _exp(x[k]) on whole vectors (x padded).
HWY_INLINE void exps(size_t n, const double* x, double* e) { layer_exp(n, x, e); }

// _cosh and _sinh on whole vectors (t padded).
HWY_INLINE void direct_pairs(size_t n, const double* t, double* c, double* s) {
  layer_cosh_sinh(n, t, c, s);
}

#else  // the layer's calls, element by element

HWY_INLINE void circular_pairs(size_t n, const double* t, double* s, double* c) {
  for (size_t k = 0; k < n; ++k) {
    if (is_linear<ScalarLanes>(t[k])) {
      s[k] = t[k];
      c[k] = 1.0;
    } else {
      _sincos(t[k], s + k, c + k);
    }
  }
  pad(s, n, 0.0);
  pad(c, n, 1.0);
}

HWY_INLINE void sines(size_t n, const double* t, double* s) {
  for (size_t k = 0; k < n; ++k) s[k] = is_linear<ScalarLanes>(t[k]) ? t[k] : _sin(t[k]);
  pad(s, n, 0.0);
}

HWY_INLINE void exps(size_t n, const double* x, double* e) {
  for (size_t k = 0; k < n; ++k) e[k] = _exp(x[k]);
  pad(e, n, 1.0);
}

HWY_INLINE void direct_pairs(size_t n, const double* t, double* c, double* s) {
  for (size_t k = 0; k < n; ++k) {
    c[k] = _cosh(t[k]);
    s[k] = _sinh(t[k]);
  }
  pad(c, n, 1.0);
  pad(s, n, 0.0);
}

#endif  // TAVRIN_FN_LAYER_VECTORS

// Whether _cchsh_n should have the arguments of _cchsh's two paths apart, for
// an array of n arguments where `direct` take its first path (|t| <= 0.5 but
// not linear) and `small_vectors` vectors hold a linear or direct lane. Over
// SLEEF's vectors it computes cosh and sinh on every lane of such a vector
// (16 ns a lane on AVX2 here, besides 2 for the exponential), and gathering
// costs about 3 ns an element; over the own layer's, their series on every
// lane of such a vector besides the exponential on every lane, and apart
// ctan's unit square went from 14.3 to 12.7 ns an element on AVX2 here
// (a quarter of its elements are direct). Over the layer's calls per element it makes
// each element's own calls, and where its arguments mix the two paths at
// random the branch between them is mispredicted for a large share of them:
// apart where each path holds at least an eighth of the arguments (ctan's
// unit square went from 47 to 41 ns an element on AVX2 here, and the cosh
// family's from 47 to 40; bench_complex_batch). Linear arguments make no
// call and are kept out in any case.
#ifdef TAVRIN_FN_LAYER_VECTORS
HWY_INLINE bool paths_apart(size_t n, size_t direct, size_t small_vectors) {
  return 16 * direct + 3 * n < 16 * hn::Lanes(D()) * small_vectors;
}
#else
HWY_INLINE bool paths_apart(size_t n, size_t direct, size_t) {
  return 8 * direct >= n && 8 * (n - direct) >= n;
}
#endif

// Whether a path may run over elements of other paths, whose values it
// computes but nobody keeps: over SLEEF's vectors, whose calls nobody sees;
// not over the layer's calls, which are each element's own.
#ifdef TAVRIN_FN_LAYER_VECTORS
constexpr bool kLanesOfOtherPaths = true;
#else
constexpr bool kLanesOfOtherPaths = false;
#endif

// (1, t) over the lanes of the linear range, where the pair was computed at
// 0 (linear_at_zero).
HWY_INLINE void keep_linear_pairs(size_t n, const double* t, double* ch, double* sh) {
  const D d;
  over_vectors(n, [&](size_t k) {
    const V v = hn::Load(d, t + k);
    const M linear = is_linear<L>(v);
    store_pair(hn::IfThenElse(linear, hn::Set(d, 1.0), hn::Load(d, ch + k)),
               hn::IfThenElse(linear, v, hn::Load(d, sh + k)), ch, sh, k);
  });
}

// cosh t and sinh t as layer_hyperbolic_pair takes them: (1, t) in the
// linear range, else the layer's _cosh and _sinh (t padded).
HWY_INLINE void layer_hyperbolic_pairs(size_t n, const double* t, double* ch, double* sh) {
#if defined(TAVRIN_FN_LANE_CALLS)
  const D d;
  over_vectors(n, [&](size_t k) {
    V cv, sv;
    hyperbolic_pair_of(hn::Load(d, t + k), cv, sv);
    store_pair(cv, sv, ch, sh, k);
  });
#elif defined(TAVRIN_FN_LAYER_VECTORS)
  Column zeroed;
  const double* u = linear_at_zero(n, t, zeroed);
  direct_pairs(n, u, ch, sh);
  if (u != t) keep_linear_pairs(n, t, ch, sh);
#else
  for (size_t k = 0; k < n; ++k) {
    if (is_linear<ScalarLanes>(t[k])) {
      ch[k] = 1.0;
      sh[k] = t[k];
    } else {
      ch[k] = _cosh(t[k]);
      sh[k] = _sinh(t[k]);
    }
  }
  pad(ch, n, 1.0);
  pad(sh, n, 0.0);
#endif
}

#ifdef TAVRIN_FN_LANE_CALLS
// layer_hyperbolic_pairs with its arguments sorted where enough vectors mix
// the own layer's two ways: its cosh and sinh take their Taylor series below
// kSinhTaylor and the exponential beyond, each on a whole vector where any
// of its lanes needs it, so that a vector that mixes them pays for both. The
// arguments of each way are then gathered (with their positions) and their
// pairs written back; the bits of a lane do not depend on its neighbours.
// Where a quarter of the vectors mix them, on targets of four lanes or
// fewer: the cosh family's unit square went from 14.9 to 14.0 ns an element
// on AVX2 here, but from 8.3 to 8.8 on AVX3, whose vectors cost less per
// lane against the same gathering (bench_complex_batch).
HWY_INLINE void sorted_hyperbolic_pairs(size_t n, const double* x, double* ch, double* sh) {
  const D d;
  const V below = hn::Set(d, tavrin_layer::kSinhTaylor);
  size_t mixed = 0;
  size_t vectors = 0;
  over_vectors(n, [&](size_t k) {
    const M series = L::lt(L::abs(hn::Load(d, x + k)), below);
    mixed += !hn::AllFalse(d, series) && !hn::AllTrue(d, series);
    ++vectors;
  });
  if (hn::Lanes(d) > 4 || 4 * mixed < vectors) return layer_hyperbolic_pairs(n, x, ch, sh);
  Column series_x, series_at, exp_x, exp_at, c, s;
  size_t series_n = 0;
  size_t exp_n = 0;
  over_vectors(n, [&](size_t k) {
    const M live = hn::FirstN(d, n - k);
    const M series = hn::And(live, L::lt(L::abs(hn::Load(d, x + k)), below));
    series_n = append_lanes<1>(series, k, {x}, {series_x.v}, series_at, series_n);
    exp_n = append_lanes<1>(hn::AndNot(series, live), k, {x}, {exp_x.v}, exp_at, exp_n);
  });
  // Each way's padding in its own range.
  const auto pairs_of = [&](size_t m, double* args, const double* at, double padding) {
    if (m == 0) return;
    pad(args, m, padding);
    over_vectors(m, [&](size_t k) {
      V cv, sv;
      hyperbolic_pair_of(hn::Load(d, args + k), cv, sv);
      store_pair(cv, sv, c, s, k);
    });
    for (size_t j = 0; j < m; ++j) {
      const size_t k = static_cast<size_t>(at[j]);
      ch[k] = c[j];
      sh[k] = s[j];
    }
  };
  pairs_of(series_n, series_x, series_at, 0.0);
  pairs_of(exp_n, exp_x, exp_at, 1.0);
  pad(ch, n, 1.0);
  pad(sh, n, 0.0);
}
#endif

// The arguments of hyperbolic_pairs by _cchsh's paths, counted vector by
// vector as the caller makes them: whether any is linear, how many take its
// first path (|t| <= 0.5 but not linear), and how many vectors hold a linear
// or such a lane.
struct SmallArguments {
  bool any_linear = false;
  size_t direct_lanes = 0;
  size_t small_vectors = 0;
  // The lanes `live` of v.
  void count(V v, M live) {
    const D d;
    const M small = hn::And(live, L::le(L::abs(v), L::set(kCchshCallsCoshSinh)));
    const M linear = hn::And(live, is_linear<L>(v));
    any_linear = any_linear || !hn::AllFalse(d, linear);
    direct_lanes += hn::CountTrue(d, hn::AndNot(linear, small));
    small_vectors += !hn::AllFalse(d, small);
  }
};

// cosh t and sinh t as hyperbolic_pair takes them: (1, t) in the linear
// range, else _cchsh's pair: through _cchsh_n, or with the arguments of
// _cchsh's two paths (|t| <= 0.5: _cosh and _sinh, straight from the layer;
// beyond: _exp, through _cchsh_n) and the linear ones apart where
// paths_apart says so, from the counts `small` of t. t is padded.
HWY_INLINE void hyperbolic_pairs(size_t n, const double* t, const SmallArguments& small, double* ch,
                                 double* sh) {
  const D d;
  Column zeroed;
  const auto linear_pairs = [&] { keep_linear_pairs(n, t, ch, sh); };
  const size_t lanes = hn::Lanes(d);
  const bool any_linear = small.any_linear;
  const size_t direct_lanes = small.direct_lanes;
  const size_t small_vectors = small.small_vectors;
  // The own layer's _cosh and _sinh, which _cchsh takes for |t| <= 0.5, are
  // vectors without branches: its pairs are sorted only for the time.
  if (kLayerLinearItself && !paths_apart(n, direct_lanes, small_vectors)) {
    const double* u = linear_at_zero(n, t, zeroed);
    _cchsh_n(n, u, ch, sh);
    if (u != t) linear_pairs();
    pad(ch, n, 1.0);
    pad(sh, n, 0.0);
    return;
  }
  if ((kLanesOfOtherPaths || !any_linear) && !paths_apart(n, direct_lanes, small_vectors)) {
    _cchsh_n(n, any_linear ? linear_at_zero(n, t, zeroed) : t, ch, sh);
    if (any_linear) linear_pairs();
  } else {
    // The linear pair everywhere, then each path's arguments compressed
    // together (with their positions) and their pairs written back. Where the
    // paths may compute lanes they do not keep and most arguments take
    // _exp, those go whole, the others replaced by 1.
    Column direct_t, direct_at, other_t, other_at, c, s;
    size_t direct_n = 0;
    size_t other_n = 0;
    const bool others_whole = kLanesOfOtherPaths && 2 * (n - direct_lanes) >= n;
    over_vectors(n, [&](size_t k) {
      const V v = hn::Load(d, t + k);
      const M live = hn::FirstN(d, n - k < lanes ? n - k : lanes);
      const M small = L::le(L::abs(v), L::set(kCchshCallsCoshSinh));
      const M direct = hn::And(live, hn::AndNot(is_linear<L>(v), small));
      const M other = hn::AndNot(small, live);
      store_pair(hn::Set(d, 1.0), v, ch, sh, k);
      direct_n = append_lanes<1>(direct, k, {t}, {direct_t.v}, direct_at, direct_n);
      if (others_whole) {
        hn::Store(hn::IfThenElse(small, hn::Set(d, 1.0), v), d, other_t + k);
      } else {
        other_n = append_lanes<1>(other, k, {t}, {other_t.v}, other_at, other_n);
      }
    });
    if (others_whole) {
      _cchsh_n(n, other_t, c, s);
      over_vectors(n, [&](size_t k) {
        const M small = L::le(L::abs(hn::Load(d, t + k)), L::set(kCchshCallsCoshSinh));
        store_pair(hn::IfThenElse(small, hn::Load(d, ch + k), hn::Load(d, c + k)),
                   hn::IfThenElse(small, hn::Load(d, sh + k), hn::Load(d, s + k)), ch, sh, k);
      });
    }
    // _cchsh's pair for |t| <= 0.5 is _cosh t and _sinh t (tavrin_subr.h):
    // those arguments take them from the layer, without _cchsh_n's
    // exponential on every lane.
    const auto pairs_of = [&](size_t m, double* args, const double* at, bool direct) {
      if (m == 0) return;
      pad(args, m, 0.0);
      if (direct) {
        direct_pairs(m, args, c, s);
      } else {
        _cchsh_n(m, args, c, s);
      }
      for (size_t j = 0; j < m; ++j) {
        const size_t k = static_cast<size_t>(at[j]);
        ch[k] = c[j];
        sh[k] = s[j];
      }
    };
    pairs_of(direct_n, direct_t, direct_at, true);
    pairs_of(other_n, other_t, other_at, false);
  }
  pad(ch, n, 1.0);
  pad(sh, n, 0.0);
}

// h cos y + i h sin y for h = e^x, or e^x / 2 where half, x finite outside
// [kExpLow, kExpHigh] (padded): E 2^k, each product rounded once.
HWY_INLINE void scaled_parts(size_t n, const double* x, bool half, const double* cy,
                             const double* sy, double* re, double* im) {
  const D d;
  Column r, k, e;
  over_vectors(n, [&](size_t j) {
    V kv;
    hn::Store(exp_reduce<L>(hn::Load(d, x + j), kv), d, r + j);
    hn::Store(half ? exp_halved_scale<L>(kv) : kv, d, k + j);
  });
  exps(n, r, e);
  over_vectors(n, [&](size_t j) {
    V rv, iv;
    exp_scaled_parts<L>(hn::Load(d, e + j), hn::Load(d, k + j), hn::Load(d, cy + j),
                        hn::Load(d, sy + j), rv, iv);
    store_pair(rv, iv, re, im, j);
  });
}

// ---- the functions' paths ----------------------------------------------------
// Each family gives, for the parts p + iq of its argument (a + ib for tan,
// x + iy for the others): main and second, the masks of its two vector paths;
// main_path and second_path, which compute n gathered elements (padded) into
// re and im; and scalar, the scalar function for the other elements.

// The argument of _ctans_n's lanes that hold no element: 1.5859375 + 0i,
// 2a = pi + 0.0303 (X = 9.2e-4, Y = 0). Its series ends after three passes,
// no later than a pole's, and its terms stay normal through every pass the
// lanes of the denominator's series need: at 0 the stop quotient would be
// 0/0, and nearer a pole the powers of X would underflow while the other
// lanes go on. 0x3FF9600000000000 = 1.5859375
constexpr double kSeriesQuiet = 0x1.96p+0;
TAVRIN_FN_BITS_ARE(kSeriesQuiet, 0x3FF9600000000000u);

// The arguments of _ctans_n for the lanes of `live`, interleaved at z; the
// others' kSeriesQuiet.
HWY_INLINE void series_arguments(M live, V a, V b, double* z) {
  const D d;
  hn::StoreInterleaved2(hn::IfThenElse(live, a, hn::Set(d, kSeriesQuiet)),
                        hn::IfThenElseZero(live, b), d, z);
}

// tan(a + ib): the main path for |b| <= 20 (|a| below 2^1022, where 2a is
// finite), the saturated one for |b| > 20.
struct TanFamily {
  static M main(V a, V b) {
    return hn::And(L::lt(L::abs(a), L::set(kDoubleAngleFinite)),
                   L::le(L::abs(b), L::set(kTanhSaturated)));
  }
  static M second(V a, V b) {
    return hn::And(
        L::lt(L::abs(a), L::set(kDoubleAngleFinite)),
        hn::And(L::gt(L::abs(b), L::set(kTanhSaturated)), L::lt(L::abs(b), L::set(HUGE_VAL))));
  }

  // Away from the poles: where |2b| is in the linear range, tan a + i b /
  // cos^2 a for the elements tan_tiny_b_serves takes, from their sin a and
  // cos a; the others, gathered, through the regular path.
  static HWY_NOINLINE void tiny_or_regular(size_t n, const double* a, const double* b, double* re,
                                           double* im) {
    const D d;
    Column other;  // 1.0 where the element takes the regular path
    Positions tiny;
    over_vectors(n, [&](size_t k) {
      const M small = hn::And(hn::FirstN(d, n - k), is_linear<L>(doubled<L>(hn::Load(d, b + k))));
      hn::Store(hn::IfThenZeroElse(small, hn::Set(d, 1.0)), d, other + k);
      if (!hn::AllFalse(d, small)) tiny.append(small, k);
    });
    if (tiny.n == 0) return regular_path(n, a, b, re, im);
    Column ta, tb, sa, ca, tre, tim, tother;
    gather(tiny, a, ta, 0.0);
    gather(tiny, b, tb, 0.0);
    circular_pairs(tiny.n, ta, sa, ca);
    over_vectors(tiny.n, [&](size_t k) {
      const V bv = hn::Load(d, tb + k);
      const V cv = hn::Load(d, ca + k);
      V rv, iv;
      tan_tiny_b<L>(hn::Load(d, sa + k), cv, bv, rv, iv);
      store_pair(rv, iv, tre, tim, k);
      hn::Store(hn::IfThenZeroElse(tan_tiny_b_serves<L>(bv, cv), hn::Set(d, 1.0)), d, tother + k);
    });
    scatter(tiny, tre, re);
    scatter(tiny, tim, im);
    scatter(tiny, tother, other);
    Positions rest;
    over_vectors(n, [&](size_t k) {
      const M m = hn::And(hn::FirstN(d, n - k), hn::Eq(hn::Load(d, other + k), hn::Set(d, 1.0)));
      if (!hn::AllFalse(d, m)) rest.append(m, k);
    });
    if (rest.n == 0) return;
    Column ra, rb, rre, rim;
    gather(rest, a, ra, 0.0);
    gather(rest, b, rb, 0.0);
    regular_path(rest.n, ra, rb, rre, rim);
    scatter(rest, rre, re);
    scatter(rest, rim, im);
  }

  // Near a pole (tan_pole_near) the pole path; elsewhere the regular one. A
  // chunk that mixes them has the regular path's elements gathered, its
  // calls being costly; the pole path makes none, and where it has most
  // elements it runs over the whole chunk, the others' lanes holding
  // kHalfPiNearest and their values overwritten; else its elements are
  // gathered too.
  static HWY_NOINLINE void main_path(size_t n, const double* a, const double* b, double* re,
                                     double* im) {
    const D d;
    // The pole lanes (1.0), the reduction (x and lo, which the pole path
    // takes) only for vectors that hold a small |2b|.
    Column pole_lane, rx, rlo;
    size_t poles = 0;
    over_vectors(n, [&](size_t k) {
      const V av = hn::Load(d, a + k);
      const V tb = doubled<L>(hn::Load(d, b + k));
      M pole = hn::FirstN(d, 0);
      if (!hn::AllFalse(d, L::le(L::abs(tb), L::set(kPoleNear)))) {
        V t, x, lo;
        pole_reduction<L>(av, t, x, lo);
        store_pair(x, lo, rx, rlo, k);
        pole = hn::And(hn::And(hn::FirstN(d, n - k), L::le(L::abs(av), L::set(kSeriesReduces))),
                       tan_pole_near<L>(av, t, x, tb));
      } else {
        store_pair(hn::Zero(d), hn::Zero(d), rx, rlo, k);  // not read: no pole lane
      }
      hn::Store(hn::IfThenElseZero(pole, hn::Set(d, 1.0)), d, pole_lane + k);
      poles += hn::CountTrue(d, pole);
    });
    if (poles == 0) return tiny_or_regular(n, a, b, re, im);
    if (poles == n) return pole_path(n, a, b, rx, rlo, re, im);
    const bool poles_whole = 4 * poles >= 3 * n;
    Column pa, pb, px, plo, oa, ob, pre, pim, ore, oim;
    Column pole_at, other_at;
    size_t m = 0;
    size_t o = 0;
    // The reduction of kHalfPiNearest, for the lanes that hold it.
    V quiet_t, quiet_x, quiet_lo;
    pole_reduction<L>(hn::Set(d, kHalfPiNearest), quiet_t, quiet_x, quiet_lo);
    over_vectors(n, [&](size_t k) {
      const M pole = L::eq(hn::Load(d, pole_lane + k), L::set(1.0));
      const V av = hn::Load(d, a + k);
      const V bv = hn::Load(d, b + k);
      if (poles_whole) {
        hn::Store(hn::IfThenElse(pole, av, hn::Set(d, kHalfPiNearest)), d, pa + k);
        hn::Store(hn::IfThenElseZero(pole, bv), d, pb + k);
        store_pair(hn::IfThenElse(pole, hn::Load(d, rx + k), quiet_x),
                   hn::IfThenElse(pole, hn::Load(d, rlo + k), quiet_lo), px, plo, k);
      } else if (!hn::AllFalse(d, pole)) {
        m = append_lanes<4>(pole, k, {a, b, rx, rlo}, {pa.v, pb.v, px.v, plo.v}, pole_at, m);
      }
      const M other = hn::AndNot(pole, hn::FirstN(d, n - k));
      if (!hn::AllFalse(d, other)) {
        o = append_lanes<2>(other, k, {a, b}, {oa.v, ob.v}, other_at, o);
      }
    });
    pad(oa, o, 0.0);
    pad(ob, o, 0.0);
    if (poles_whole) {
      pole_path(n, pa, pb, px, plo, re, im);
    } else {
      // The padding's reduction: that of 0 is 0 and 0.
      for (double* v : {pa.v, pb.v, px.v, plo.v}) pad(v, m, 0.0);
      pole_path(m, pa, pb, px, plo, pre, pim);
      for (size_t j = 0; j < m; ++j) {
        const size_t k = static_cast<size_t>(pole_at[j]);
        re[k] = pre[j];
        im[k] = pim[j];
      }
    }
    tiny_or_regular(o, oa, ob, ore, oim);
    for (size_t j = 0; j < o; ++j) {
      const size_t k = static_cast<size_t>(other_at[j]);
      re[k] = ore[j];
      im[k] = oim[j];
    }
  }

  // Near a pole: sin 2a and sinh 2b from their polynomials, the denominator
  // from _ctans_n less what the reduction and its first term round away;
  // x and lo are those of the reduction of a (pole_reduction).
  static HWY_NOINLINE void pole_path(size_t n, const double* a, const double* b, const double* rx,
                                     const double* rlo, double* re, double* im) {
    const D d;
    HWY_ALIGN double z[2 * kChunk + 2 * kMaxLanes];
    Column series;
    over_vectors(n, [&](size_t k) {
      const M live = hn::FirstN(d, n - k);
      series_arguments(live, hn::Load(d, a + k), hn::Load(d, b + k), z + 2 * k);
    });
    _ctans_n(whole(n), reinterpret_cast<const complex*>(z), series);
    over_vectors(n, [&](size_t k) {
      const V av = hn::Load(d, a + k);
      const V tb = doubled<L>(hn::Load(d, b + k));
      const V x = hn::Load(d, rx + k);
      const V lo = hn::Load(d, rlo + k);
      const V s2a = tan_pole_sin2a<L>(av, x, lo);
      const V den = L::add(hn::Load(d, series + k), tan_series_correction<L>(av, tb, s2a, x, lo));
      V rv, iv;
      tan_from_denominator<L>(s2a, tan_pole_sinh2b<L>(tb), den, rv, iv);
      store_pair(rv, iv, re, im, k);
    });
  }

  // (sin 2a + i sinh 2b) / (cos 2a + cosh 2b); where the denominator cancels,
  // the series for |a| <= 2^26 (through _ctans_n), 2 (cos^2 a + sinh^2 b)
  // beyond.
  static HWY_NOINLINE void regular_path(size_t n, const double* a, const double* b, double* re,
                                        double* im) {
    const D d;
    Column ta, tb, s2a, c2a, ch, sh, sum, final_d;
    SmallArguments small;
    over_vectors(n, [&](size_t k) {
      hn::Store(doubled<L>(hn::Load(d, a + k)), d, ta + k);
      const V tbv = doubled<L>(hn::Load(d, b + k));
      hn::Store(tbv, d, tb + k);
      small.count(tbv, hn::FirstN(d, n - k));
    });
    circular_pairs(n, ta, s2a, c2a);
    hyperbolic_pairs(n, tb, small, ch, sh);
    // The sum, and where it cancels the series' value of it (|a| <= 2^26) or
    // the far form (beyond).
    size_t series_count = 0;
    bool any_far = false;
    const auto masks = [&](size_t k, M& series, M& far) {
      const M live = hn::FirstN(d, n - k);
      const M cancels = hn::And(live, tan_cancels<L>(hn::Load(d, sum + k), hn::Load(d, c2a + k)));
      const M reduces = L::le(L::abs(hn::Load(d, a + k)), L::set(kSeriesReduces));
      series = hn::And(cancels, reduces);
      far = hn::AndNot(reduces, cancels);
    };
    // The quotients by the sum too, which stand where it does not cancel
    // (where it does, by 1 until the denominator is known: a cancelled sum
    // could raise flags).
    const auto quotients = [&](size_t k, V den) {
      V rv, iv;
      tan_from_denominator<L>(hn::Load(d, s2a + k), hn::Load(d, sh + k), den, rv, iv);
      store_pair(rv, iv, re, im, k);
    };
    over_vectors(n, [&](size_t k) {
      const V sv = tan_denominator<L>(hn::Load(d, c2a + k), hn::Load(d, ch + k));
      hn::Store(sv, d, sum + k);
      M series, far;
      masks(k, series, far);
      series_count += hn::CountTrue(d, series);
      any_far = any_far || !hn::AllFalse(d, far);
      quotients(k, hn::IfThenElse(hn::Or(series, far), hn::Set(d, 1.0), sv));
    });
    if (series_count == 0 && !any_far) return;
    const double* den = sum;
    if (series_count != 0) {
      // _ctans_n calls nothing: where most elements need it, it runs over
      // all of them, and the others' values are not kept; else over those
      // gathered.
      HWY_ALIGN double z[2 * kChunk + 2 * kMaxLanes];
      Column at, series_a, series_b, series_d;
      size_t m = 0;
      const bool all = 4 * series_count >= 3 * n;
      over_vectors(n, [&](size_t k) {
        const V av = hn::Load(d, a + k);
        const V bv = hn::Load(d, b + k);
        M series, far;
        masks(k, series, far);
        if (all) {
          series_arguments(series, av, bv, z + 2 * k);
          return;
        }
        m = append_lanes<2>(series, k, {a, b}, {series_a.v, series_b.v}, at, m);
      });
      if (!all) {
        over_vectors(m, [&](size_t k) {
          series_arguments(hn::FirstN(d, m - k), hn::Load(d, series_a + k),
                           hn::Load(d, series_b + k), z + 2 * k);
        });
      }
      _ctans_n(whole(all ? n : m), reinterpret_cast<const complex*>(z), series_d);
      over_vectors(n, [&](size_t k) {
        M series, far;
        masks(k, series, far);
        hn::Store(all ? hn::IfThenElse(series, hn::Load(d, series_d + k), hn::Load(d, sum + k))
                      : hn::Load(d, sum + k),
                  d, final_d + k);
      });
      for (size_t j = 0; j < m; ++j) final_d[static_cast<size_t>(at[j])] = series_d[j];
      den = final_d;
    }
    // The far form where the sum cancels and the series does not serve: beyond
    // 2^26, or where its reduction's error is too large against its value.
    if (any_far || series_count != 0) {
      if (den == sum) {
        std::memcpy(final_d, sum, whole(n) * sizeof(double));
        den = final_d;
      }
      // Found with vector tests; the rare lanes that take the far form are
      // then worked one by one. The lanes the series serves then have the
      // residual of its reduction taken out.
      const size_t lanes = hn::Lanes(d);
      over_vectors(n, [&](size_t k) {
        M series, far;
        masks(k, series, far);
        // The lanes of the series only, the others at kSeriesQuiet: the
        // tests and squares of theirs could underflow or overflow.
        const V sa = hn::IfThenElse(series, hn::Load(d, a + k), hn::Set(d, kSeriesQuiet));
        const V s2 = hn::IfThenElseZero(series, hn::Load(d, s2a + k));
        const V dv = hn::Load(d, final_d + k);
        const M serves = tan_series_serves<L>(sa, s2, dv);
        if (!hn::AllFalse(d, hn::Or(far, hn::AndNot(serves, series)))) {
          for (size_t j = k; j < k + lanes && j < n; ++j) {
            if (!tan_cancels<ScalarLanes>(sum[j], c2a[j])) continue;
            if (std::islessequal(std::fabs(a[j]), kSeriesReduces) &&
                tan_series_serves<ScalarLanes>(a[j], s2a[j], final_d[j])) {
              continue;
            }
            final_d[j] = tan_far_denominator<ScalarLanes>(_cos(a[j]), _sinh(b[j]));
          }
        }
        const M served = hn::And(series, serves);
        if (hn::AllFalse(d, served)) return;
        V t, x, lo;
        pole_reduction<L>(sa, t, x, lo);
        const V tb = doubled<L>(hn::IfThenElseZero(series, hn::Load(d, b + k)));
        const V corrected = L::add(dv, tan_series_correction<L>(sa, tb, s2, x, lo));
        hn::Store(hn::IfThenElse(served, corrected, hn::Load(d, final_d + k)), d, final_d + k);
      });
    }
    over_vectors(n, [&](size_t k) { quotients(k, hn::Load(d, den + k)); });
  }

  // 2 sin 2a e^-2|b| + i(+-1).
  static HWY_NOINLINE void second_path(size_t n, const double* a, const double* b, double* re,
                                       double* im) {
    const D d;
    Column ta, s2a, arg, e;
    over_vectors(n, [&](size_t k) {
      const V av = hn::Load(d, a + k);
      const V bv = hn::Load(d, b + k);
      hn::Store(doubled<L>(av), d, ta + k);
      hn::Store(tan_saturated_exp_arg<L>(av, bv, tan_exp_twice<L>(bv)), d, arg + k);
    });
    sines(n, ta, s2a);
    exps(n, arg, e);
    over_vectors(n, [&](size_t k) {
      const V bv = hn::Load(d, b + k);
      const V rv =
          tan_saturated_real<L>(hn::Load(d, s2a + k), hn::Load(d, e + k), tan_exp_twice<L>(bv));
      hn::Store(rv, d, re + k);
      hn::Store(tan_saturated_imag<L>(bv), d, im + k);
    });
  }

  static complex scalar(double a, double b) { return tavrin_ctan(complex(a, b)); }
  // Points of each path that raise no flag.
  static constexpr complex kQuietMain{0.5, 0.5};
  static constexpr complex kQuietSecond{0.5, 30.0};
  static constexpr bool kFoldsReal = true;
  static void parity(V a, V b, V& re, V& im) { odd_parity<L>(a, b, re, im); }
};

// cosh(x + iy) (kSinh false) and sinh(x + iy) (kSinh true): the main path for
// |x| <= 709, e^|x| / 2 as E 2^k beyond.
template <bool kSinh>
struct HyperbolicFamily {
  static M main(V x, V y) {
    return hn::And(L::le(L::abs(x), L::set(kExpHigh)), L::lt(L::abs(y), L::set(HUGE_VAL)));
  }
  static M second(V x, V y) {
    return hn::And(hn::And(L::gt(L::abs(x), L::set(kExpHigh)), L::lt(L::abs(x), L::set(HUGE_VAL))),
                   L::lt(L::abs(y), L::set(HUGE_VAL)));
  }

  static HWY_NOINLINE void main_path(size_t n, const double* x, const double* y, double* re,
                                     double* im) {
    const D d;
    Column sy, cy, ch, sh;
    circular_pairs(n, y, sy, cy);
#ifdef TAVRIN_FN_LANE_CALLS
    sorted_hyperbolic_pairs(n, x, ch, sh);
#else
    layer_hyperbolic_pairs(n, x, ch, sh);
#endif
    over_vectors(n, [&](size_t k) {
      const V c = hn::Load(d, ch + k);
      const V s = hn::Load(d, sh + k);
      V rv, iv;
      times_cis<L>(kSinh ? s : c, kSinh ? c : s, hn::Load(d, cy + k), hn::Load(d, sy + k), rv, iv);
      store_pair(rv, iv, re, im, k);
    });
  }

  static HWY_NOINLINE void second_path(size_t n, const double* x, const double* y, double* re,
                                       double* im) {
    Column sy, cy;
    circular_pairs(n, y, sy, cy);
    scaled_parts(n, x, true, cy, sy, re, im);
  }

  static complex scalar(double x, double y) {
    return kSinh ? tavrin_csinh(complex(x, y)) : tavrin_ccosh(complex(x, y));
  }
  static constexpr complex kQuietMain{0.5, 0.5};
  static constexpr complex kQuietSecond{710.0, 0.5};
  static constexpr bool kFoldsReal = true;
  static void parity(V x, V y, V& re, V& im) {
    if (kSinh) {
      odd_parity<L>(x, y, re, im);
    } else {
      even_parity<L>(x, y, re, im);
    }
  }
};

// exp(x + iy): the main path for x in [-708, 709], E 2^k beyond.
struct ExpFamily {
  static M main(V x, V y) {
    return hn::And(hn::And(L::ge(x, L::set(kExpLow)), L::le(x, L::set(kExpHigh))),
                   L::lt(L::abs(y), L::set(HUGE_VAL)));
  }
  static M second(V x, V y) {
    const M outside = hn::Or(L::lt(x, L::set(kExpLow)), L::gt(x, L::set(kExpHigh)));
    return hn::And(hn::And(outside, L::lt(L::abs(x), L::set(HUGE_VAL))),
                   L::lt(L::abs(y), L::set(HUGE_VAL)));
  }

  static HWY_NOINLINE void main_path(size_t n, const double* x, const double* y, double* re,
                                     double* im) {
    const D d;
    Column sy, cy, e;
    circular_pairs(n, y, sy, cy);
    exps(n, x, e);
    over_vectors(n, [&](size_t k) {
      const V ev = hn::Load(d, e + k);
      V rv, iv;
      times_cis<L>(ev, ev, hn::Load(d, cy + k), hn::Load(d, sy + k), rv, iv);
      store_pair(rv, iv, re, im, k);
    });
  }

  static HWY_NOINLINE void second_path(size_t n, const double* x, const double* y, double* re,
                                       double* im) {
    Column sy, cy;
    circular_pairs(n, y, sy, cy);
    scaled_parts(n, x, false, cy, sy, re, im);
  }

  static complex scalar(double x, double y) { return tavrin_cexp(complex(x, y)); }
  static constexpr complex kQuietMain{0.5, 0.5};
  static constexpr complex kQuietSecond{709.5, 0.5};
  // exp is computed at x + i|y|: only y's sign is put back.
  static constexpr bool kFoldsReal = false;
  static void parity(V x, V y, V& re, V& im) { exp_parity<L>(x, y, re, im); }
};

// ---- the chunks --------------------------------------------------------------

// The path of each element: the family's main path, its second, or the scalar
// function.
enum Path : std::uint32_t { kMain, kSecond, kScalar };

// The flags a chunk's vectors may raise for lanes they do not keep.
constexpr int kHeldFlags = FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO;

// The caller's held flags, cleared for the kernel, and raised again with the
// kernel's own at the end.
class HeldFlags {
 public:
  HeldFlags() : caller_(tavrin::test_flags(kHeldFlags)) {
    if (caller_ != 0) tavrin::clear_flags(caller_);
  }
  ~HeldFlags() {
    if ((caller_ | raised_) != 0) std::feraiseexcept(caller_ | raised_);
  }
  HeldFlags(const HeldFlags&) = delete;
  HeldFlags& operator=(const HeldFlags&) = delete;
  // The held flags raised since the last call, cleared.
  static int take() {
    const int raised = tavrin::test_flags(kHeldFlags);
    if (raised != 0) tavrin::clear_flags(raised);
    return raised;
  }
  // Keeps flags as the call's.
  void keep(int raised) { raised_ |= raised; }

 private:
  const int caller_;
  int raised_ = 0;
};

// Whether a part may come with a held flag: NaN, infinite, or below 2^-1021
// in magnitude (zero and the subnormals included). The comparison is the
// quiet one: an ordered >= of a NaN may raise invalid (GCC emits a
// signalling compare), which the search would take for the element's own.
HWY_INLINE bool may_witness(double v) {
  return !std::isgreaterequal(std::fabs(v), 0x1p-1021) || std::isinf(v);
}

// The function F over the array: z rotated by i first where kRotateIn (cos,
// sin, tanh from cosh, sinh, tan), the result by -i where kRotateOut (sin,
// tanh). As the scalar functions, F is computed at |p| + i|q| (p + i|q|
// where F keeps p's sign, kFoldsReal false) and the signs put back by its
// parity. All inputs of a chunk are read before its results are stored.
template <class F, bool kRotateIn, bool kRotateOut>
void over_array(size_t n, const double* z, double* w) {
  const D d;
  Column p, q, sp, sq, re, im, path;
  HeldFlags flags;
  // NaN lanes as infinities, which take the scalar function too: some
  // targets' ordered comparisons signal invalid for NaN.
  const auto ordered = [&](V v) { return hn::IfThenElse(hn::IsNaN(v), hn::Set(d, HUGE_VAL), v); };
  over_chunks<kChunk>(n, [&](size_t i, size_t count) {
    const size_t lanes = hn::Lanes(d);
    double* const parts[4] = {p, q, sp, sq};
    // Whether every element takes the main path, tested as the parts are
    // stored (the padding, 0, takes it).
    bool all_main = true;
    over_blocks<2>(count, z + 2 * i, parts, [&](const double* in, double* const* out, size_t) {
      V u, v, pv, qv;
      hn::LoadInterleaved2(d, in, u, v);
      if (kRotateIn) {
        times_i<L>(u, v, pv, qv);
      } else {
        pv = u;
        qv = v;
      }
      const V fp = F::kFoldsReal ? hn::Abs(pv) : pv;
      const V fq = hn::Abs(qv);
      hn::Store(fp, d, out[0]);
      hn::Store(fq, d, out[1]);
      hn::Store(pv, d, out[2]);
      hn::Store(qv, d, out[3]);
      all_main &= hn::AllTrue(d, F::main(ordered(fp), ordered(fq)));
    });
    pad(p, count, 0.0);
    pad(q, count, 0.0);
    if (all_main) {
      F::main_path(count, p, q, re, im);
    } else {
      over_vectors(count, [&](size_t k) {
        const V pv = ordered(hn::Load(d, p + k));
        const V qv = ordered(hn::Load(d, q + k));
        const V code = hn::IfThenElse(
            F::main(pv, qv), hn::Set(d, kMain),
            hn::IfThenElse(F::second(pv, qv), hn::Set(d, kSecond), hn::Set(d, kScalar)));
        hn::Store(code, d, path + k);
      });
      // Each path's elements, counted, then listed where they are gathered:
      // over the vectors that hold any of them, without branches.
      size_t counts[3] = {0, 0, 0};
      const auto of_path = [&](size_t k, Path which) {
        return hn::And(hn::FirstN(d, count - k), hn::Eq(hn::Load(d, path + k), hn::Set(d, which)));
      };
      over_vectors(count, [&](size_t k) {
        for (Path which : {kMain, kSecond, kScalar}) {
          counts[which] += hn::CountTrue(d, of_path(k, which));
        }
      });
      const auto run = [](Path which, size_t m, const double* a, const double* b, double* r,
                          double* s) {
        if (which == kMain) {
          F::main_path(m, a, b, r, s);
        } else {
          F::second_path(m, a, b, r, s);
        }
      };
      // Where the paths may compute lanes they do not keep, the path of most
      // elements runs over the whole chunk in place, and the others write
      // their elements over it.
      const Path in_place = counts[kSecond] > counts[kMain] ? kSecond : kMain;
      if (kLanesOfOtherPaths) {
        // The other paths' lanes at the path's quiet point, where it raises
        // no flag.
        const complex quiet = in_place == kMain ? F::kQuietMain : F::kQuietSecond;
        Column qp, qq;
        over_vectors(count, [&](size_t k) {
          const M own = hn::Eq(hn::Load(d, path + k), hn::Set(d, in_place));
          hn::Store(hn::IfThenElse(own, hn::Load(d, p + k), hn::Set(d, quiet.real())), d, qp + k);
          hn::Store(hn::IfThenElse(own, hn::Load(d, q + k), hn::Set(d, quiet.imag())), d, qq + k);
        });
        run(in_place, count, qp, qq, re, im);
      }
      const auto gathered = [&](Path which) {
        return counts[which] != 0 && !(kLanesOfOtherPaths && which == in_place);
      };
      Positions on[3];
      over_vectors(count, [&](size_t k) {
        for (Path which : {kMain, kSecond, kScalar}) {
          if (!gathered(which)) continue;
          const M mask = of_path(k, which);
          if (!hn::AllFalse(d, mask)) on[which].append(mask, k);
        }
      });
      Column gp, gq, gre, gim;
      for (Path which : {kMain, kSecond}) {
        const Positions& at = on[which];
        if (!gathered(which)) continue;
        gather(at, p, gp, 0.0);
        gather(at, q, gq, 0.0);
        run(which, at.n, gp, gq, gre, gim);
        scatter(at, gre, re);
        scatter(at, gim, im);
      }
      for (size_t k = 0; k < on[kScalar].n; ++k) {
        const size_t j = on[kScalar][k];
        const complex r = F::scalar(p[j], q[j]);
        re[j] = r.real();
        im[j] = r.imag();
      }
    }
    // Where the vectors raised a held flag, each must have a witness: an
    // element whose scalar function raises it, sought among those with a
    // NaN, infinite or tiny part (one call each, until all are found; the
    // first usually serves). A flag without one is the lanes' own: then the
    // scalar function again over the chunk, whose flags are the chunk's.
    if (int unexplained = HeldFlags::take()) {
      const int raised = unexplained;
      for (size_t j = 0; j < count && unexplained != 0; ++j) {
        if (!may_witness(re[j]) && !may_witness(im[j])) continue;
        F::scalar(p[j], q[j]);
        unexplained &= ~HeldFlags::take();
      }
      if (unexplained == 0) {
        flags.keep(raised);
      } else {
        for (size_t j = 0; j < count; ++j) {
          const complex r = F::scalar(p[j], q[j]);
          re[j] = r.real();
          im[j] = r.imag();
        }
        flags.keep(HeldFlags::take());
      }
    }
    // Interleaved again, rotated where asked; the last partial block through
    // a copy.
    double* const out = w + 2 * i;
    size_t k = 0;
    const auto result = [&](size_t at, V& u, V& v) {
      V rv = hn::Load(d, re + at);
      V iv = hn::Load(d, im + at);
      F::parity(hn::Load(d, sp + at), hn::Load(d, sq + at), rv, iv);
      if (kRotateOut) {
        times_minus_i<L>(rv, iv, u, v);
      } else {
        u = rv;
        v = iv;
      }
    };
    for (; k + lanes <= count; k += lanes) {
      V u, v;
      result(k, u, v);
      hn::StoreInterleaved2(u, v, d, out + 2 * k);
    }
    if (k < count) {
      pad(re, count, 0.0);
      pad(im, count, 0.0);
      pad(sp, count, 0.0);
      pad(sq, count, 0.0);
      HWY_ALIGN double last[2 * kMaxLanes];
      V u, v;
      result(k, u, v);
      hn::StoreInterleaved2(u, v, d, last);
      std::memcpy(out + 2 * k, last, 2 * (count - k) * sizeof(double));
    }
  });
}

// The elements of an array of n that the vectors take, the first ones: all
// but a tail of fewer than kScalarTail past whole vectors, none below one
// vector. The rest take the scalar function (the same bits), cheaper there:
// bench_small_arrays on Zen 5 measured a vector padded past the elements at
// 55 to 100 ns over a full one (on AVX-512 and AVX2; 35 to 48 on AVX3_DL
// with over_blocks' copy as whole vectors: ctan, ccos, cexp on 15 elements
// against 16), where a scalar call takes 19 to 28, and one vector of 8 lanes
// for 4 elements at 1.4 times four calls. On a target of one lane
// (Highway's SCALAR fallback) none: its "vectors" do the scalar function's
// work and sort the chunks besides, 1.13 to 1.28 times the scalar calls
// over 8 to 64 elements.
constexpr size_t kScalarTail = 4;
HWY_INLINE size_t vector_elements(size_t n) {
  const size_t lanes = hn::Lanes(D());
  if (lanes == 1 || n < lanes) return 0;
  const size_t tail = n % lanes;
  return tail < kScalarTail ? n - tail : n;
}

// (In round to nearest: the entry point below holds it for the array.)
template <class F, bool kRotateIn, bool kRotateOut>
size_t over_vectors_of(size_t n, const double* z, double* w) {
  const size_t m = vector_elements(n);
  if (m != 0) over_array<F, kRotateIn, kRotateOut>(m, z, w);
  return m;
}

size_t CtanN(size_t n, const double* z, double* w) {
  return over_vectors_of<TanFamily, false, false>(n, z, w);
}
size_t CtanhN(size_t n, const double* z, double* w) {
  return over_vectors_of<TanFamily, true, true>(n, z, w);
}
size_t CcosN(size_t n, const double* z, double* w) {
  return over_vectors_of<HyperbolicFamily<false>, true, false>(n, z, w);
}
size_t CcoshN(size_t n, const double* z, double* w) {
  return over_vectors_of<HyperbolicFamily<false>, false, false>(n, z, w);
}
size_t CsinN(size_t n, const double* z, double* w) {
  return over_vectors_of<HyperbolicFamily<true>, true, true>(n, z, w);
}
size_t CsinhN(size_t n, const double* z, double* w) {
  return over_vectors_of<HyperbolicFamily<true>, false, false>(n, z, w);
}
size_t CexpN(size_t n, const double* z, double* w) {
  return over_vectors_of<ExpFamily, false, false>(n, z, w);
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_fn
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_fn {
HWY_EXPORT(CtanN);
HWY_EXPORT(CtanhN);
HWY_EXPORT(CcosN);
HWY_EXPORT(CcoshN);
HWY_EXPORT(CsinN);
HWY_EXPORT(CsinhN);
HWY_EXPORT(CexpN);
}  // namespace tavrin_fn

// std::complex<double> is an array of two doubles, real part first. The
// kernel computes the first elements in vectors and returns how many; the
// rest take the scalar function, and so do arrays shorter than kScalarBelow,
// without the dispatch: it costs about 8 ns (measured on Zen 5), 10% of four
// calls of cexp, where AVX-512's vectors take none of them (and AVX2's four
// lanes would save 15 to 40% of four to seven calls). The mode is set to
// round to nearest once for the array, not once per element as a loop of
// the C entry points would (3 to 5% of seven calls); one element is the C
// entry point's call itself (the array's set-up cost 1.5 to 2 ns more).
constexpr size_t kScalarBelow = 8;
#define TAVRIN_FN_BATCH(name, kernel, scalar, one)                               \
  extern "C" void name(size_t n, const complex* z, complex* w) {                 \
    using namespace tavrin_fn;                                                   \
    if (n == 1) {                                                                \
      w[0] = one(z[0]);                                                          \
      return;                                                                    \
    }                                                                            \
    const RoundToNearest nearest;                                                \
    size_t done = 0;                                                             \
    if (n >= kScalarBelow) {                                                     \
      done = HWY_DYNAMIC_DISPATCH(kernel)(n, reinterpret_cast<const double*>(z), \
                                          reinterpret_cast<double*>(w));         \
    }                                                                            \
    for (size_t i = done; i < n; ++i) w[i] = scalar(z[i]); /* z[i] first */      \
  }
TAVRIN_FN_BATCH(tavrin_ctan_n, CtanN, ctan_nearest, tavrin_ctan)
TAVRIN_FN_BATCH(tavrin_ctanh_n, CtanhN, ctanh_nearest, tavrin_ctanh)
TAVRIN_FN_BATCH(tavrin_ccos_n, CcosN, ccos_nearest, tavrin_ccos)
TAVRIN_FN_BATCH(tavrin_ccosh_n, CcoshN, ccosh_nearest, tavrin_ccosh)
TAVRIN_FN_BATCH(tavrin_csin_n, CsinN, csin_nearest, tavrin_csin)
TAVRIN_FN_BATCH(tavrin_csinh_n, CsinhN, csinh_nearest, tavrin_csinh)
TAVRIN_FN_BATCH(tavrin_cexp_n, CexpN, cexp_nearest, tavrin_cexp)
#endif  // HWY_ONCE

#else  // without Highway: the scalar function element by element

#define TAVRIN_FN_BATCH(name, scalar)                                    \
  extern "C" void name(size_t n, const complex* z, complex* w) {         \
    for (size_t i = 0; i < n; ++i) w[i] = scalar(z[i]); /* z[i] first */ \
  }
TAVRIN_FN_BATCH(tavrin_ctan_n, tavrin_ctan)
TAVRIN_FN_BATCH(tavrin_ctanh_n, tavrin_ctanh)
TAVRIN_FN_BATCH(tavrin_ccos_n, tavrin_ccos)
TAVRIN_FN_BATCH(tavrin_ccosh_n, tavrin_ccosh)
TAVRIN_FN_BATCH(tavrin_csin_n, tavrin_csin)
TAVRIN_FN_BATCH(tavrin_csinh_n, tavrin_csinh)
TAVRIN_FN_BATCH(tavrin_cexp_n, tavrin_cexp)

#endif  // TAVRIN_SUBR_HAVE_HWY
