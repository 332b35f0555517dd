// SPDX-License-Identifier: MIT
// The batch fuzzers run each input on one of the dispatch targets this CPU
// runs, chosen by a byte of the input (one target only without Highway).
#ifndef TAVRIN_FUZZ_DISPATCH_H
#define TAVRIN_FUZZ_DISPATCH_H

#include <cstdint>
#include <vector>

#if TAVRIN_SUBR_HAVE_HWY
#include <hwy/targets.h>
#endif

inline void choose_target(std::uint8_t byte) {
#if TAVRIN_SUBR_HAVE_HWY
  static const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
  hwy::SetSupportedTargetsForTest(targets[byte % targets.size()]);
  hwy::GetChosenTarget().DeInit();
#else
  (void)byte;
#endif
}

#endif  // TAVRIN_FUZZ_DISPATCH_H
