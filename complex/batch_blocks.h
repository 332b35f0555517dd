// SPDX-License-Identifier: MIT
// The block and chunk machinery and the common lane kit of the batch forms,
// shared by the support routines' kernels (complex/batch.cpp) and the complex
// functions' kernels (functions/batch.cpp). Included after hwy/highway.h,
// inside the loop of foreach_target.h: emitted once per instruction set, in
// that set's namespace, like the templates of steps.h.
#if defined(TAVRIN_BATCH_BLOCKS_H) == defined(HWY_TARGET_TOGGLE)
#ifdef TAVRIN_BATCH_BLOCKS_H
#undef TAVRIN_BATCH_BLOCKS_H
#else
#define TAVRIN_BATCH_BLOCKS_H
#endif

#include <cstddef>
#include <cstring>

#include "lane_arithmetic.h"  // set, add, ..., for the target

HWY_BEFORE_NAMESPACE();
namespace tavrin {
namespace HWY_NAMESPACE {

// The lane operations both kernels' kits share (steps.h and function_steps.h
// name what a kit gives), the layer's arithmetic: each kernel's kit adds its
// own to these.
using VectorLanesBase = tavrin_layer::HWY_NAMESPACE::LaneArithmetic;

// Room for the widest vector of the target being compiled: its lanes where
// they are fixed (4 for SVE_256, 2 for SVE2_128 and NEON), the most the
// architecture allows where they are not (32 for SVE's 2048 bits). Loops go
// by the lanes the CPU has (Lanes).
constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(double);

// Calls block(in, outs, count) on each full block of lanes of the arrays,
// then on zero-padded copies of the last `count` < lanes elements, of which
// only the first `count` results are copied out. `in` holds kWidth doubles
// per element; `block` reads all of its inputs before it stores, so that an
// output may be the input array itself.
template <size_t kWidth, size_t kOuts, class Block>
HWY_INLINE void over_blocks(size_t n, const double* in, double* const (&outs)[kOuts], Block block) {
  const hwy::HWY_NAMESPACE::ScalableTag<double> d;
  const size_t lanes = hwy::HWY_NAMESPACE::Lanes(d);
  size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    double* at[kOuts];
    for (size_t k = 0; k < kOuts; ++k) at[k] = outs[k] + i;
    block(in + kWidth * i, at, lanes);
  }
  const size_t count = n - i;
  if (count == 0) return;
  HWY_ALIGN double in_copy[kWidth * kMaxLanes];
  HWY_ALIGN double out_copy[kOuts][kMaxLanes];
#if HWY_MEM_OPS_MIGHT_FAULT
  std::memcpy(in_copy, in + kWidth * i, kWidth * count * sizeof(double));
  std::memset(in_copy + kWidth * count, 0, kWidth * (lanes - count) * sizeof(double));
#else
  // Where Highway's masked load reads no lane outside its mask (AVX-512 among
  // x86's targets; not in sanitizer builds), the copy as whole vectors, the
  // lanes past the elements zero: each of the block's loads then takes one
  // store's data, where after memcpy and memset it waits for several to
  // reach the cache (10 to 40 ns of a padded vector on Zen 5,
  // bench_small_arrays). Vectors wholly past the elements are zero, with no
  // address formed past the array.
  namespace hn = hwy::HWY_NAMESPACE;
  const size_t have = kWidth * count;
  for (size_t first = 0; first < kWidth * lanes; first += lanes) {
    if (first < have) {
      const size_t m = have - first < lanes ? have - first : lanes;
      hn::Store(hn::MaskedLoad(hn::FirstN(d, m), d, in + kWidth * i + first), d, in_copy + first);
    } else {
      hn::Store(hn::Zero(d), d, in_copy + first);
    }
  }
#endif
  double* at[kOuts];
  for (size_t k = 0; k < kOuts; ++k) at[k] = out_copy[k];
  block(in_copy, at, count);
  for (size_t k = 0; k < kOuts; ++k) std::memcpy(outs[k] + i, out_copy[k], count * sizeof(double));
}

// Calls chunk(i, count) on consecutive chunks [i, i + count) of n elements,
// each of kChunk elements but the last.
template <size_t kChunk, class Chunk>
HWY_INLINE void over_chunks(size_t n, Chunk chunk) {
  for (size_t i = 0; i < n; i += kChunk) chunk(i, n - i < kChunk ? n - i : kChunk);
}

}  // namespace HWY_NAMESPACE
}  // namespace tavrin
HWY_AFTER_NAMESPACE();

#endif  // TAVRIN_BATCH_BLOCKS_H
