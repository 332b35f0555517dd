// SPDX-License-Identifier: MIT
// The batch entry points _redupi_n, _ctans_n and _cchsh_n: element i of each
// output has the bits of the scalar routine on element i.
//
// With Google Highway (TAVRIN_SUBR_HAVE_HWY) the kernels run the templates of
// steps.h on vectors, compiled once per instruction set by foreach_target.h
// and chosen at the first call for the running CPU; lane i goes through the
// operations the scalar routine applies to one double, in the same order, each
// rounded on its own (contraction is off here too). _redupi_n and _ctans_n
// read and write full blocks of lanes in place and the last partial block
// through zero-padded copies; _cchsh_n works in chunks (see CchshN). Lanes
// that compute values nobody keeps (padding, _ctans_n lanes past their stop)
// may raise floating-point exception flags the scalar calls would not.
// tavrin_subr_batch_target() names the target chosen. Without Highway each
// entry point is a loop over the scalar routine.
#include <cmath>
#include <cstddef>

#include "fp_rules.h"
#include "tavrin_subr.h"

#if TAVRIN_SUBR_HAVE_HWY

#include <cstdint>
#include <cstring>

#include "mathlib.h"

// With SLEEF's layer in the library (TAVRIN_SUBR_BATCH_SLEEF) or the own one
// (TAVRIN_SUBR_BATCH_OWN), _cchsh_n runs the layer's functions on whole
// vectors (batch_targets.h).
#include "batch_targets.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "batch.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "batch_blocks.h"  // over_blocks and over_chunks, for the target being compiled
#if TAVRIN_SUBR_BATCH_OWN
#include "layer_lanes.h"  // the own layer's lane kit and templates, for the target
#endif
#include "batch_targets.h"  // the layer's vectors for the target being compiled
#include "steps.h"          // the templates, for the target being compiled

HWY_BEFORE_NAMESPACE();
namespace tavrin {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// The lane kit of a vector of doubles.
struct VectorLanes : VectorLanesBase {
#if !(HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2)
  // The quiet comparisons, as the scalar kit's: the routines compare their
  // arguments, which may be NaN. AVX2's and AVX-512's comparisons are quiet
  // (the _OQ predicates); SSE's cmplt and cmple, Arm's fcmgt and fcmge and
  // the portable target's < signal invalid for a NaN operand: there the NaN
  // lanes are compared as 0 and give false.
  template <class Compare>
  static M quietly(V a, V b, Compare compare) {
    const M unordered = hn::Or(hn::IsNaN(a), hn::IsNaN(b));
    return hn::AndNot(unordered,
                      compare(hn::IfThenZeroElse(unordered, a), hn::IfThenZeroElse(unordered, b)));
  }
  static M lt(V a, V b) {
    return quietly(a, b, [](V p, V q) { return hn::Lt(p, q); });
  }
  static M le(V a, V b) {
    return quietly(a, b, [](V p, V q) { return hn::Le(p, q); });
  }
  static M gt(V a, V b) {
    return quietly(a, b, [](V p, V q) { return hn::Gt(p, q); });
  }
  static M ge(V a, V b) {
    return quietly(a, b, [](V p, V q) { return hn::Ge(p, q); });
  }
#endif
  // The scalar form's saturating multiple without an integer: q clamped to
  // [-2^31, 2^31 - 1], then truncated. Clamped, every lane is in the 32-bit
  // range, where truncation is exact and equals the conversion through an
  // integer; no lane is converted out of range. Where q is NaN (x is NaN)
  // it is taken as 0 first, since Min and Max of a NaN raise invalid on some
  // targets (and differ between them); the result x - t*P is NaN whatever t
  // is.
  static V saturating_multiple(V q) {
    const V clean = hn::IfThenZeroElse(hn::IsNaN(q), q);
    return hn::Trunc(hn::Min(hn::Max(clean, set(kMultipleMin)), set(kMultipleMax)));
  }
};

using D = VectorLanes::D;
using V = VectorLanes::V;

void RedupiN(size_t n, const double* x, double* r) {
  const D d;
  double* const outs[1] = {r};
  over_blocks<1>(n, x, outs, [&](const double* in, double* const* out, size_t) {
    hn::StoreU(reduce_pi<VectorLanes>(hn::LoadU(d, in)), d, out[0]);
  });
}

// Every lane runs the passes of the series with the same n and factorial
// until its own stop test has held once; its sum is kept from that pass.
// Later passes go on computing it, unused, with X = Y = 0: its terms are then
// 0 and raise no flag, where its powers of X and Y would underflow while
// other lanes go on. The factorial overflows in pass 43, where every lane's
// test holds: the loop ends then at the latest.
// The series of the squares xx, yy of one block.
HWY_INLINE V block_series(V xx, V yy) {
  const D d;
  V px = hn::Set(d, 1.0);
  V py = px;
  double f = 1.0;
  double last_factor = 0.0;
  V sum = hn::Zero(d);
  V kept = sum;
  auto live = hn::FirstN(d, hn::Lanes(d));
  do {
    const V rel = series_pass<VectorLanes>(last_factor, f, px, py, sum, xx, yy);
    kept = hn::IfThenElse(live, sum, kept);
    live = hn::And(live, series_goes_on<VectorLanes>(rel));
    xx = hn::IfThenElseZero(live, xx);
    yy = hn::IfThenElseZero(live, yy);
  } while (!hn::AllFalse(d, live));
  return kept;
}

// The series of two blocks in one loop, so that the divisions of one overlap
// those of the other (each pass is a chain of them): a lane's sum is kept
// from the pass it would stop at alone, and the lanes of a block that has
// stopped go on at X = Y = 0 while the other's run.
HWY_INLINE void two_block_series(V xx0, V yy0, V xx1, V yy1, V& kept0, V& kept1) {
  const D d;
  V px0 = hn::Set(d, 1.0);
  V py0 = px0;
  V px1 = px0;
  V py1 = px0;
  double f0 = 1.0;
  double f1 = 1.0;
  double last_factor0 = 0.0;
  double last_factor1 = 0.0;
  V sum0 = hn::Zero(d);
  V sum1 = sum0;
  kept0 = sum0;
  kept1 = sum0;
  auto live0 = hn::FirstN(d, hn::Lanes(d));
  auto live1 = live0;
  do {
    const V rel0 = series_pass<VectorLanes>(last_factor0, f0, px0, py0, sum0, xx0, yy0);
    const V rel1 = series_pass<VectorLanes>(last_factor1, f1, px1, py1, sum1, xx1, yy1);
    kept0 = hn::IfThenElse(live0, sum0, kept0);
    kept1 = hn::IfThenElse(live1, sum1, kept1);
    live0 = hn::And(live0, series_goes_on<VectorLanes>(rel0));
    live1 = hn::And(live1, series_goes_on<VectorLanes>(rel1));
    xx0 = hn::IfThenElseZero(live0, xx0);
    yy0 = hn::IfThenElseZero(live0, yy0);
    xx1 = hn::IfThenElseZero(live1, xx1);
    yy1 = hn::IfThenElseZero(live1, yy1);
  } while (!hn::AllFalse(d, hn::Or(live0, live1)));
}

// Two blocks at a time, then the rest one block at a time; each block's
// inputs are loaded before its results are stored.
void CtansN(size_t n, const double* z, double* out_d) {
  const D d;
  const size_t lanes = hn::Lanes(d);
  size_t i = 0;
  for (; i + 2 * lanes <= n; i += 2 * lanes) {
    V a0, b0, a1, b1, xx0, yy0, xx1, yy1, d0, d1;
    hn::LoadInterleaved2(d, z + 2 * i, a0, b0);
    hn::LoadInterleaved2(d, z + 2 * (i + lanes), a1, b1);
    series_squares<VectorLanes>(a0, b0, xx0, yy0);
    series_squares<VectorLanes>(a1, b1, xx1, yy1);
    two_block_series(xx0, yy0, xx1, yy1, d0, d1);
    hn::StoreU(d0, d, out_d + i);
    hn::StoreU(d1, d, out_d + i + lanes);
  }
  double* const outs[1] = {out_d + i};
  over_blocks<2>(n - i, z + 2 * i, outs, [&](const double* in, double* const* out, size_t) {
    V a, b, xx, yy;
    hn::LoadInterleaved2(d, in, a, b);
    series_squares<VectorLanes>(a, b, xx, yy);
    hn::StoreU(block_series(xx, yy), d, out[0]);
  });
}

// Whether every argument of x[0..count) takes the pair from e = _exp(x),
// tested with the kit's quiet comparisons (NaN fails all three, as in
// _cchsh, and raises nothing).
HWY_INLINE bool all_from_exp(const double* x, size_t count) {
  const D d;
  const size_t lanes = hn::Lanes(d);
  bool exp_only = true;
  size_t j = 0;
  for (; j + lanes <= count; j += lanes) {
    const V v = hn::LoadU(d, x + j);
    const auto direct = VectorLanes::le(hn::Abs(v), hn::Set(d, kCchshDirect));
    const auto large = VectorLanes::gt(v, hn::Set(d, kExpCannotOverflow));
    const auto small = VectorLanes::lt(v, hn::Set(d, kExpStaysNormal));
    exp_only = exp_only && hn::AllFalse(d, hn::Or(direct, hn::Or(large, small)));
  }
  for (; j < count; ++j) {
    // The quiet comparisons, as below: x[j] may be NaN.
    exp_only = exp_only && !std::islessequal(std::fabs(x[j]), kCchshDirect) &&
               !std::isgreater(x[j], kExpCannotOverflow) && !std::isless(x[j], kExpStaysNormal);
  }
  return exp_only;
}

// Elements per chunk of _cchsh_n: a multiple of every target's lane count.
constexpr size_t kChunk = kMaxLanes > 64 ? kMaxLanes : 64;

// The layer's functions on whole vectors, where SLEEF has a variant for this
// target or the layer is the library's own (TAVRIN_LAYER_VECTORS(f, v) is f
// on every lane of v).
#undef TAVRIN_LAYER_VECTORS
#ifdef TAVRIN_SLEEF_VECTOR
// (v is evaluated in the caller's rounding mode, SLEEF's f in round to
// nearest.)
#define TAVRIN_LAYER_VECTORS(f, v)                    \
  [&](const V arg) {                                  \
    const tavrin::RoundToNearest nearest;             \
    return from_raw(TAVRIN_SLEEF_VECTOR(f)(arg.raw)); \
  }(v)
#elif defined(TAVRIN_OWN_VECTOR)
// (NaN lanes apart, for the targets whose comparisons signal.)
#define TAVRIN_LAYER_VECTORS(f, v)                                         \
  [&](const V arg) {                                                       \
    V r;                                                                   \
    tavrin_layer::HWY_NAMESPACE::nan_lanes_apart(                          \
        arg, [](const V u, V& out) { out = TAVRIN_OWN_VECTOR(f)(u); }, r); \
    return r;                                                              \
  }(v)
#endif

#ifdef TAVRIN_LAYER_VECTORS

// The vector of the intrinsic type it wraps.
template <class Raw>
HWY_INLINE V from_raw(Raw raw) {
  return V{raw};
}

// The lanes of a block whose arguments take the other paths of _cchsh get
// their values: _cosh and _sinh for |x| <= 0.5, and h = _exp(x/2) where e
// overflowed for a finite x or is below the smallest normal.
HWY_NOINLINE void other_paths(V v, V e, V& cv, V& sv) {
  const D d;
  // exp_overflowed and exp_below_normal of steps.h, per lane, by the kit's
  // quiet comparisons (v may be NaN).
  using L = VectorLanes;
  const auto overflowed =
      hn::And(L::gt(v, hn::Set(d, kExpCannotOverflow)),
              hn::And(hn::Eq(e, hn::Set(d, HUGE_VAL)), L::lt(v, hn::Set(d, HUGE_VAL))));
  const auto below_normal =
      hn::And(L::lt(v, hn::Set(d, kExpStaysNormal)), L::lt(e, hn::Set(d, kSmallestNormal)));
  if (!hn::AllFalse(d, hn::Or(overflowed, below_normal))) {
    const V h = TAVRIN_LAYER_VECTORS(exp, hn::Mul(hn::Set(d, 0.5), v));
    const V half_ex = half_exp_from_half<VectorLanes>(h);
    const V half_enx = half_exp_neg_from_half<VectorLanes>(h);
    cv = hn::IfThenElse(overflowed, half_ex, cv);
    sv = hn::IfThenElse(overflowed, half_ex, sv);
    cv = hn::IfThenElse(below_normal, half_enx, cv);
    sv = hn::IfThenElse(below_normal, hn::Neg(half_enx), sv);
  }
  const auto direct = L::le(hn::Abs(v), hn::Set(d, kCchshDirect));
  if (!hn::AllFalse(d, direct)) {
    // The other lanes' values are not kept: they compute on 0, so that the
    // vector takes only the small arguments' path.
    const V small_v = hn::IfThenElseZero(direct, v);
    cv = hn::IfThenElse(direct, TAVRIN_LAYER_VECTORS(cosh, small_v), cv);
    sv = hn::IfThenElse(direct, TAVRIN_LAYER_VECTORS(sinh, small_v), sv);
  }
}

// _cchsh lane by lane with the layer's functions on whole vectors: e =
// _exp(x) for every lane, then _cosh and _sinh where some lane has |x| <= 0.5
// and h = _exp(x/2) where some lane's e overflowed or is below the smallest
// normal; each lane keeps the values of the path its argument takes in
// _cchsh. The values the scalar routine does not compute for a lane are
// computed but not kept (they may raise exception flags it would not).
void CchshN(size_t n, const double* x, double* c, double* s) {
  const D d;
  over_chunks<kChunk>(n, [&](size_t i, size_t count) {
    // Most chunks hold only arguments whose pair comes from e: their blocks
    // skip the tests of the other paths.
    const bool exp_only = all_from_exp(x + i, count);
    double* const outs[2] = {c + i, s + i};
    over_blocks<1>(count, x + i, outs, [&](const double* in, double* const* out, size_t) {
      const V v = hn::LoadU(d, in);
      const V e = TAVRIN_LAYER_VECTORS(exp, v);
      V cv, sv;
      pair_from_exp<VectorLanes>(e, cv, sv);
      if (!exp_only) other_paths(v, e, cv, sv);
      hn::StoreU(cv, d, out[0]);
      hn::StoreU(sv, d, out[1]);
    });
  });
}

#else  // the layer's calls per element

// The paths of _cchsh, per lane.
constexpr double kFromExp = 0.0;      // pair from e = _exp(x)
constexpr double kDirect = 1.0;       // _cosh(x), _sinh(x)
constexpr double kOverflowed = 2.0;   // both (0.5*h)*h, h = _exp(x/2)
constexpr double kBelowNormal = 3.0;  // +-(0.5/h)/h, h = _exp(x/2)

// The layer's calls per element, exactly those the scalar routine makes, with
// the same arguments and in the same order; the rest in vectors, selected per
// lane by the path the element took. A chunk of elements first makes all its
// calls, then its vector arithmetic: the lane values stored by the calls have
// then long reached memory when the vectors load them (a load that spans
// several stores still in flight waits for them). The rare paths' divisions
// are made only for chunks where some element takes them. All inputs of a
// chunk are read before its results are stored.
void CchshN(size_t n, const double* x, double* c, double* s) {
  const D d;
  const size_t lanes = hn::Lanes(d);
  HWY_ALIGN double path[kChunk];
  HWY_ALIGN double e[kChunk];
  HWY_ALIGN double h[kChunk];
  HWY_ALIGN double direct_c[kChunk];
  HWY_ALIGN double direct_s[kChunk];
  HWY_ALIGN double out_c[kMaxLanes];
  HWY_ALIGN double out_s[kMaxLanes];
  // Lanes past the end of the last chunk, and those of paths not taken, hold
  // these or earlier values; their results are not copied out.
  for (size_t j = 0; j < kChunk; ++j) {
    path[j] = kFromExp;
    e[j] = 1.0;
    h[j] = 1.0;
    direct_c[j] = 1.0;
    direct_s[j] = 0.0;
  }
  over_chunks<kChunk>(n, [&](size_t i, size_t count) {
    // Most chunks hold only arguments for which the scalar routine makes one
    // call, _exp(x), and takes the pair from it: such a chunk is recognised
    // with vector comparisons (a scalar test per element measured about a
    // third of the exponential's cost), then makes its calls in a loop of
    // nothing else.
    const bool exp_only = all_from_exp(x + i, count);
    // Elements of the other paths mark themselves in `path`, set back to
    // kFromExp after the chunk.
    bool any_direct = false;
    bool any_from_half = false;
    if (exp_only) {
      for (size_t j = 0; j < count; ++j) e[j] = _exp(x[i + j]);
    } else {
      for (size_t j = 0; j < count; ++j) {
        const double xj = x[i + j];
        if (std::islessequal(std::fabs(xj), kCchshDirect)) {
          path[j] = kDirect;
          direct_c[j] = _cosh(xj);
          direct_s[j] = _sinh(xj);
          any_direct = true;
          continue;
        }
        e[j] = _exp(xj);
        if (std::isgreater(xj, kExpCannotOverflow) && exp_overflowed(xj, e[j])) {
          path[j] = kOverflowed;
          h[j] = _exp(0.5 * xj);
          any_from_half = true;
        } else if (std::isless(xj, kExpStaysNormal) && exp_below_normal(e[j])) {
          path[j] = kBelowNormal;
          h[j] = _exp(0.5 * xj);
          any_from_half = true;
        }
      }
    }
    for (size_t j = 0; j < count; j += lanes) {
      V cv, sv;
      pair_from_exp<VectorLanes>(hn::Load(d, e + j), cv, sv);
      if (any_from_half || any_direct) {
        const V p = hn::Load(d, path + j);
        if (any_from_half) {
          const V hv = hn::Load(d, h + j);
          const V half_ex = half_exp_from_half<VectorLanes>(hv);
          const V half_enx = half_exp_neg_from_half<VectorLanes>(hv);
          const auto overflowed = hn::Eq(p, hn::Set(d, kOverflowed));
          const auto below_normal = hn::Eq(p, hn::Set(d, kBelowNormal));
          cv = hn::IfThenElse(overflowed, half_ex, cv);
          sv = hn::IfThenElse(overflowed, half_ex, sv);
          cv = hn::IfThenElse(below_normal, half_enx, cv);
          sv = hn::IfThenElse(below_normal, hn::Neg(half_enx), sv);
        }
        if (any_direct) {
          const auto direct = hn::Eq(p, hn::Set(d, kDirect));
          cv = hn::IfThenElse(direct, hn::Load(d, direct_c + j), cv);
          sv = hn::IfThenElse(direct, hn::Load(d, direct_s + j), sv);
        }
      }
      if (j + lanes <= count) {
        hn::StoreU(cv, d, c + i + j);
        hn::StoreU(sv, d, s + i + j);
      } else {  // the last elements of the array
        hn::Store(cv, d, out_c);
        hn::Store(sv, d, out_s);
        std::memcpy(c + i + j, out_c, (count - j) * sizeof(double));
        std::memcpy(s + i + j, out_s, (count - j) * sizeof(double));
      }
    }
    if (any_direct || any_from_half) {
      for (size_t j = 0; j < count; ++j) path[j] = kFromExp;
    }
  });
}

#endif  // TAVRIN_LAYER_VECTORS

// Highway's name of the target this copy of the kernels is compiled for.
const char* BatchTargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace HWY_NAMESPACE
}  // namespace tavrin
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin {
HWY_EXPORT(RedupiN);
HWY_EXPORT(CtansN);
HWY_EXPORT(CchshN);
HWY_EXPORT(BatchTargetName);
}  // namespace tavrin

// The target the kernels dispatch to: the name's own copy goes through the
// same choice, made once for all the tables of this file.
extern "C" const char* tavrin_subr_batch_target(void) {
  using namespace tavrin;
  return HWY_DYNAMIC_DISPATCH(BatchTargetName)();
}

// Internal, for the tests: the targets compiled here, as Highway's bit mask
// (HWY_TARGETS of this file, after the targets left out above). The tests
// run their dispatch loop over these and refuse a build that lacks one that
// Highway compiles for this machine.
extern "C" std::int64_t tavrin_subr_batch_compiled_targets(void);
extern "C" std::int64_t tavrin_subr_batch_compiled_targets(void) { return HWY_TARGETS; }

// (The dispatch names the kernels unqualified: with one target only it
// becomes a direct call into that target's namespace.)
extern "C" void _redupi_n(size_t n, const double* x, double* r) {
  using namespace tavrin;
  if (n != 0) HWY_DYNAMIC_DISPATCH(RedupiN)(n, x, r);
}

extern "C" void _ctans_n(size_t n, const std::complex<double>* z, double* d) {
  using namespace tavrin;
  // std::complex<double> is an array of two doubles, real part first.
  if (n != 0) HWY_DYNAMIC_DISPATCH(CtansN)(n, reinterpret_cast<const double*>(z), d);
}

extern "C" void _cchsh_n(size_t n, const double* x, double* c, double* s) {
  using namespace tavrin;
  if (n != 0) HWY_DYNAMIC_DISPATCH(CchshN)(n, x, c, s);
}
#endif  // HWY_ONCE

#else  // without Highway: the scalar routine element by element

extern "C" void _redupi_n(size_t n, const double* x, double* r) {
  for (size_t i = 0; i < n; ++i) r[i] = _redupi(x[i]);
}

extern "C" void _ctans_n(size_t n, const std::complex<double>* z, double* d) {
  for (size_t i = 0; i < n; ++i) d[i] = _ctans(z[i]);
}

extern "C" void _cchsh_n(size_t n, const double* x, double* c, double* s) {
  for (size_t i = 0; i < n; ++i) _cchsh(x[i], c + i, s + i);  // x[i] is read first
}

extern "C" const char* tavrin_subr_batch_target(void) {
  return "scalar loops (built without Highway)";
}

#endif  // TAVRIN_SUBR_HAVE_HWY
