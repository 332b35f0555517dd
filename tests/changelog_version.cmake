# SPDX-License-Identifier: MIT
# cmake -DCHANGELOG=CHANGELOG.md -DVERSION=X.Y.Z -P changelog_version.cmake:
# fails unless the changelog's first release heading ("## X.Y.Z - date",
# below any "## Unreleased") names VERSION.
file(STRINGS "${CHANGELOG}" headings REGEX "^## [0-9]")
list(GET headings 0 latest)
if(NOT latest MATCHES "^## ${VERSION} - [0-9]+-[0-9]+-[0-9]+$")
  message(FATAL_ERROR "CHANGELOG.md's latest release is '${latest}', the project's version ${VERSION}")
endif()
message(STATUS "CHANGELOG.md: ${latest}")
