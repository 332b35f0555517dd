// SPDX-License-Identifier: MIT
// The library's own math layer: _exp, _cosh, _sinh, _sin, _cos and _sincos
// from the templates of layer_steps.h on one double, _hypot from
// layer_hypot.h (on a vector of equal lanes, below), _atan and _atan2 from
// those of layer_atan.h, _log and _log1p from layer_log.h (these four in
// round to nearest whatever the caller's mode). The batch kernels run
// the same templates on vectors, so every target gives these bits; they are
// the same on every architecture, with every compiler and C library.
// With Highway the scalar functions are compiled once per target, as the
// array forms are, and each call goes to the CPU's best through one
// indirect call: on x86-64 CPUs with FMA the kit's fused operation is the
// instruction rather than its emulation (the same bits, in round to
// nearest).
// Accuracy, special values and flags: layer_steps.h, measured by
// `layer_report`.
#include "fp_rules.h"
#include "mathlib.h"
#include "own_arrays.h"
#ifndef HWY_NAMESPACE
// Read once, before foreach_target.h's loop re-reads this file: the scalar
// kit and the scalar code's templates (the loop's passes take the targets').
#include "layer_atan.h"
#include "layer_hypot.h"
#include "layer_log.h"
#include "layer_steps.h"
#endif

#if TAVRIN_SUBR_HAVE_HWY

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "own.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "layer_atan.h"          // the arctangents, for the target being compiled
#include "layer_hypot.h"         // hypot's template for the target being compiled
#include "layer_lanes.h"         // the vector kit, for hypot
#include "layer_log.h"           // the logarithms, for the target being compiled
#include "layer_scalar_lanes.h"  // the scalar kit for the target being compiled

HWY_BEFORE_NAMESPACE();
namespace tavrin_layer {
namespace HWY_NAMESPACE {

using L = TargetScalarLanes;
double ExpOne(double x) { return exp<L>(x); }
double CoshOne(double x) { return cosh<L>(x); }
double SinhOne(double x) { return sinh<L>(x); }
// sin and cos compute only the kernel their quadrant takes; sincos both.
double SinOne(double x) { return sin<L>(x); }
double CosOne(double x) { return cos<L>(x); }
void SincosOne(double x, double* s, double* c) { sincos<L>(x, *s, *c); }
void CoshSinhOne(double x, double* c, double* s) { cosh_sinh<L>(x, *c, *s); }
double FmaOne(double a, double b, double c) { return L::fma(a, b, c); }
// hypot on a vector whose lanes all hold (x, y), the same bits and flags as
// on one double: its selections are blends, where the scalar kit's are
// branches that mispredict when the paths vary from call to call (over
// random exponents, bench_cabs on Zen 5, AVX3_DL: 15.8 ns a call before,
// 8.2 after; 10.7 and 9.5 in the unit square).
double HypotOne(double x, double y) {
  namespace hn = hwy::HWY_NAMESPACE;
  const VectorLanes::D d;
  return hn::GetLane(hypot_lanes<VectorLanes>(hn::Set(d, x), hn::Set(d, y)));
}
double AtanOne(double x) { return atan<L>(x); }
double Atan2One(double y, double x) { return atan2<L>(y, x); }
double LogOne(double x) { return log<L>(x); }
double Log1pOne(double x) { return log1p<L>(x); }

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_layer
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tavrin_layer {
HWY_EXPORT(ExpOne);
HWY_EXPORT(CoshOne);
HWY_EXPORT(SinhOne);
HWY_EXPORT(SinOne);
HWY_EXPORT(CosOne);
HWY_EXPORT(SincosOne);
HWY_EXPORT(CoshSinhOne);
HWY_EXPORT(FmaOne);
HWY_EXPORT(HypotOne);
HWY_EXPORT(AtanOne);
HWY_EXPORT(Atan2One);
HWY_EXPORT(LogOne);
HWY_EXPORT(Log1pOne);
}  // namespace tavrin_layer

using namespace tavrin_layer;
extern "C" double _exp(double x) { return HWY_DYNAMIC_DISPATCH(ExpOne)(x); }
extern "C" double _cosh(double x) { return HWY_DYNAMIC_DISPATCH(CoshOne)(x); }
extern "C" double _sinh(double x) { return HWY_DYNAMIC_DISPATCH(SinhOne)(x); }
extern "C" double _sin(double x) { return HWY_DYNAMIC_DISPATCH(SinOne)(x); }
extern "C" double _cos(double x) { return HWY_DYNAMIC_DISPATCH(CosOne)(x); }
extern "C" void _sincos(double x, double* sin_out, double* cos_out) {
  HWY_DYNAMIC_DISPATCH(SincosOne)(x, sin_out, cos_out);
}
extern "C" void tavrin_layer_cosh_sinh(double x, double* cosh_out, double* sinh_out) {
  HWY_DYNAMIC_DISPATCH(CoshSinhOne)(x, cosh_out, sinh_out);
}
extern "C" double tavrin_layer_fma(double a, double b, double c) {
  return HWY_DYNAMIC_DISPATCH(FmaOne)(a, b, c);
}
// In round to nearest whatever the caller's mode (hypot's steps assume it).
extern "C" double _hypot(double x, double y) {
  const tavrin::RoundToNearest nearest;
  return HWY_DYNAMIC_DISPATCH(HypotOne)(x, y);
}
extern "C" double _atan(double x) {
  const tavrin::RoundToNearest nearest;
  return HWY_DYNAMIC_DISPATCH(AtanOne)(x);
}
extern "C" double _atan2(double y, double x) {
  const tavrin::RoundToNearest nearest;
  return HWY_DYNAMIC_DISPATCH(Atan2One)(y, x);
}
extern "C" double _log(double x) {
  const tavrin::RoundToNearest nearest;
  return HWY_DYNAMIC_DISPATCH(LogOne)(x);
}
extern "C" double _log1p(double x) {
  const tavrin::RoundToNearest nearest;
  return HWY_DYNAMIC_DISPATCH(Log1pOne)(x);
}
#endif  // HWY_ONCE

#else  // without Highway: the scalar kit of the build's own flags

using tavrin_layer::ScalarLanes;
namespace steps = tavrin_layer::scalar;

extern "C" double _exp(double x) { return steps::exp<ScalarLanes>(x); }
extern "C" double _cosh(double x) { return steps::cosh<ScalarLanes>(x); }
extern "C" double _sinh(double x) { return steps::sinh<ScalarLanes>(x); }
extern "C" double _sin(double x) { return steps::sin<ScalarLanes>(x); }
extern "C" double _cos(double x) { return steps::cos<ScalarLanes>(x); }
extern "C" void _sincos(double x, double *sin_out, double *cos_out) {
  steps::sincos<ScalarLanes>(x, *sin_out, *cos_out);
}
extern "C" void tavrin_layer_cosh_sinh(double x, double *cosh_out, double *sinh_out) {
  steps::cosh_sinh<ScalarLanes>(x, *cosh_out, *sinh_out);
}
extern "C" double tavrin_layer_fma(double a, double b, double c) {
  return ScalarLanes::fma(a, b, c);
}
extern "C" double _hypot(double x, double y) {
  const tavrin::RoundToNearest nearest;
  return steps::hypot<ScalarLanes>(x, y);
}
extern "C" double _atan(double x) {
  const tavrin::RoundToNearest nearest;
  return steps::atan<ScalarLanes>(x);
}
extern "C" double _atan2(double y, double x) {
  const tavrin::RoundToNearest nearest;
  return steps::atan2<ScalarLanes>(y, x);
}
extern "C" double _log(double x) {
  const tavrin::RoundToNearest nearest;
  return steps::log<ScalarLanes>(x);
}
extern "C" double _log1p(double x) {
  const tavrin::RoundToNearest nearest;
  return steps::log1p<ScalarLanes>(x);
}

#endif  // TAVRIN_SUBR_HAVE_HWY

#if !defined(HWY_NAMESPACE) || HWY_ONCE
// The emulation of the fused operation itself, whatever the CPU has, for
// the tests (own_arrays.h).
extern "C" double tavrin_layer_emulated_fma(double a, double b, double c) {
  return tavrin_fused::scalar::emulated_fma<tavrin_fused::ScalarBits>(a, b, c);
}
#endif
