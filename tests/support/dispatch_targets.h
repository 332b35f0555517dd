// SPDX-License-Identifier: MIT
// Runs a test body once per instruction set that the library's batch entry
// points can dispatch to and this CPU runs, dispatch restricted to it (the
// portable fallback included); once when the library is built without
// Highway.
#ifndef TAVRIN_TESTS_DISPATCH_TARGETS_H
#define TAVRIN_TESTS_DISPATCH_TARGETS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#if TAVRIN_SUBR_HAVE_HWY
#include <hwy/targets.h>
#endif

template <class Body>
void for_each_target(Body body) {
#if TAVRIN_SUBR_HAVE_HWY
  const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
  ASSERT_FALSE(targets.empty());
  for (const std::int64_t target : targets) {
    SCOPED_TRACE(std::string("target ") + hwy::TargetName(target));
    hwy::SetSupportedTargetsForTest(target);
    hwy::GetChosenTarget().DeInit();  // the next batch call chooses again
    body();
  }
  hwy::SetSupportedTargetsForTest(0);
  hwy::GetChosenTarget().DeInit();
#else
  SCOPED_TRACE("scalar loops (built without Highway)");
  body();
#endif
}

#endif  // TAVRIN_TESTS_DISPATCH_TARGETS_H
