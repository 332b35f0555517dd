// SPDX-License-Identifier: MIT
// The header's version macros agree with the version the build was given.
#include <gtest/gtest.h>

#include <string>

#include "tavrin_subr.h"

#ifndef TAVRIN_SUBR_VERSION
#error "the build's tavrin_subr.h does not define TAVRIN_SUBR_VERSION"
#endif

// The number is usable in #if.
#if TAVRIN_SUBR_VERSION < 10000
#error "TAVRIN_SUBR_VERSION is below 1.0.0"
#endif

namespace {

TEST(Version, MacrosMatchTheProjectVersion) {
  EXPECT_EQ(std::to_string(TAVRIN_SUBR_VERSION_MAJOR) + "." +
                std::to_string(TAVRIN_SUBR_VERSION_MINOR) + "." +
                std::to_string(TAVRIN_SUBR_VERSION_PATCH),
            TAVRIN_TEST_PROJECT_VERSION);
  EXPECT_EQ(TAVRIN_SUBR_VERSION, TAVRIN_SUBR_VERSION_MAJOR * 10000 +
                                     TAVRIN_SUBR_VERSION_MINOR * 100 + TAVRIN_SUBR_VERSION_PATCH);
}

}  // namespace
