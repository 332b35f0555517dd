// SPDX-License-Identifier: MIT
// Runs a test body once per instruction set that the library's batch entry
// points were compiled for and this CPU runs, dispatch restricted to it (the
// portable fallback included); once when the library is built without
// Highway. The list is the library's own (the HWY_TARGETS of batch.cpp), and
// before each run the library's tavrin_subr_batch_target() must name the
// target set: the body runs on the kernels it reports.
//
// The library must have compiled every target that Highway compiles for this
// build's flags: those of this file. A target missing from the library fails
// here rather than letting another stand in for it.
#ifndef TAVRIN_TESTS_DISPATCH_TARGETS_H
#define TAVRIN_TESTS_DISPATCH_TARGETS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tavrin_subr.h"

#if TAVRIN_SUBR_HAVE_HWY
#include <hwy/targets.h>

// Internal to the library (batch.cpp): the targets it compiled.
extern "C" std::int64_t tavrin_subr_batch_compiled_targets(void);

namespace dispatch_targets {

// The targets Highway compiles with these flags and settings, which the
// library must have.
constexpr std::int64_t kExpected = HWY_TARGETS;

// The names of the targets in a mask, best first.
inline std::string names(std::int64_t mask) {
  std::string s;
  for (int bit = 0; bit < 63; ++bit) {
    if (mask & (std::int64_t{1} << bit)) {
      s += (s.empty() ? "" : " ") + std::string(hwy::TargetName(std::int64_t{1} << bit));
    }
  }
  return s.empty() ? "none" : s;
}

// The library's targets this CPU runs, best first.
inline std::vector<std::int64_t> library_targets_here() {
  const std::int64_t compiled = tavrin_subr_batch_compiled_targets();
  std::vector<std::int64_t> v;
  for (int bit = 0; bit < 63; ++bit) {
    const std::int64_t t = std::int64_t{1} << bit;
    if ((compiled & t) && (hwy::SupportedTargets() & t)) v.push_back(t);
  }
  return v;
}

}  // namespace dispatch_targets
#endif

template <class Body>
void for_each_target(Body body) {
#if TAVRIN_SUBR_HAVE_HWY
  using namespace dispatch_targets;
  const std::int64_t compiled = tavrin_subr_batch_compiled_targets();
  ASSERT_EQ(names(kExpected), names(compiled & kExpected))
      << "the library lacks targets that Highway compiles here (it has " << names(compiled) << ")";
  const std::vector<std::int64_t> targets = library_targets_here();
  ASSERT_FALSE(targets.empty());
  for (const std::int64_t target : targets) {
    hwy::SetSupportedTargetsForTest(target);
    hwy::GetChosenTarget().DeInit();  // the next batch call chooses again
    const std::string chosen = tavrin_subr_batch_target();
    SCOPED_TRACE("target " + chosen);
    EXPECT_EQ(hwy::TargetName(target), chosen) << "dispatch restricted to one target chose another";
    body();
  }
  hwy::SetSupportedTargetsForTest(0);
  hwy::GetChosenTarget().DeInit();
#else
  SCOPED_TRACE(tavrin_subr_batch_target());
  body();
#endif
}

#endif  // TAVRIN_TESTS_DISPATCH_TARGETS_H
