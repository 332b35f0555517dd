// SPDX-License-Identifier: MIT
// The lane kit of a single double for the target being compiled: the scalar
// kit (layer_steps.h) with the target's fused multiply-add, the instruction
// where the target has one (x86-64's AVX2 and AVX-512 targets; every
// aarch64, ppc64le, s390x and riscv64 target), else the scalar kit's own.
// Included after hwy/highway.h inside foreach_target.h's loop, by sources
// that read layer_steps.h before the loop (own.cpp), so that the scalar
// functions run the code of the CPU's best target.
#if defined(TAVRIN_LAYER_SCALAR_LANES_H) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_LAYER_SCALAR_LANES_H
#undef TAVRIN_LAYER_SCALAR_LANES_H
#else
#define TAVRIN_LAYER_SCALAR_LANES_H
#endif

#include "layer_steps.h"

namespace tavrin_layer {
namespace HWY_NAMESPACE {

struct TargetScalarLanes : tavrin_fused::HWY_NAMESPACE::WithTargetFma<ScalarLanes> {};

}  // namespace HWY_NAMESPACE
}  // namespace tavrin_layer

#endif  // TAVRIN_LAYER_SCALAR_LANES_H
