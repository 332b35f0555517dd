# SPDX-License-Identifier: MIT
# CPack: `cpack -G "TGZ;DEB"` in a build directory packs what `cmake --install`
# installs (header, library, CMake package, pkg-config file, man pages,
# licence). The .deb installs under /usr.
set(CPACK_PACKAGE_NAME tavrin_subr)
set(CPACK_PACKAGE_VENDOR "tavrin_subr developers")
set(CPACK_PACKAGE_CONTACT "tavrin_subr developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Reduction modulo pi (_redupi), the tangent-denominator series (_ctans) and the hyperbolic cosine and sine pair (_cchsh), with a C interface.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_PACKAGE_FILE_NAME
    "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES OFF)

# Debian names have no underscores; the static library is a development
# package, the shared one the runtime package that also carries the headers.
# The shared package depends on what dpkg-shlibdeps finds the library loads
# (libc6, and libhwy1 or libsleef3 when built with them). The static one
# depends on what its pkg-config file and CMake package ask for when a
# program links it: Highway's development package (Requires: libhwy,
# find_dependency(hwy)), and with SLEEF's layer SLEEF's and pkg-config, which
# the CMake package finds SLEEF with.
if(BUILD_SHARED_LIBS)
  set(CPACK_DEBIAN_PACKAGE_NAME libtavrin-subr${PROJECT_VERSION_MAJOR})
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
else()
  set(CPACK_DEBIAN_PACKAGE_NAME libtavrin-subr-dev)
  set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
  set(tavrin_deb_depends "")
  if(TAVRIN_SUBR_HAVE_HWY)
    list(APPEND tavrin_deb_depends libhwy-dev)
  endif()
  if(TAVRIN_SUBR_LAYER STREQUAL "sleef")
    list(APPEND tavrin_deb_depends libsleef-dev "pkgconf | pkg-config")
  endif()
  list(JOIN tavrin_deb_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
