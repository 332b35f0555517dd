# SPDX-License-Identifier: MIT
# CPack: `cpack -G "TGZ;DEB"` in a build directory packs what `cmake --install`
# installs (headers, libraries, CMake package, pkg-config files, man pages,
# licence). The .tar.gz holds all of it; the .debs install under /usr, split
# as Debian splits a library: a shared build gives the runtime package
# libtavrin-subr1 (the versioned shared libraries, nothing else) and
# libtavrin-subr-dev (the rest, with the unversioned .so links), a static
# build libtavrin-subr-dev alone (with the archives).
set(CPACK_PACKAGE_NAME tavrin_subr)
set(CPACK_PACKAGE_VENDOR "tavrin_subr developers")
set(CPACK_PACKAGE_CONTACT "tavrin_subr developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Complex tan, tanh, cos, cosh, sin, sinh and exp in double precision, bit for bit")
set(tavrin_deb_functions
    "The complex functions tavrin_ctan, tavrin_ctanh, tavrin_ccos, tavrin_ccosh, tavrin_csin, tavrin_csinh and tavrin_cexp with their array forms (tavrin_ctan_n ...), over the support routines _redupi (reduction modulo pi), _ctans (the denominator of tan z near its poles) and _cchsh (cosh and sinh in one call), with a C interface for C and C++.")
set(CPACK_PACKAGE_DESCRIPTION "${tavrin_deb_functions}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_PACKAGE_FILE_NAME
    "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES OFF)

# Debian names have no underscores. The runtime package depends on what
# dpkg-shlibdeps finds its libraries load (libc6, and libhwy1 or libsleef3
# when built with them); the shared development package on the runtime
# package of its version. The static one depends on what its pkg-config file
# and CMake package ask for when a program links it: Highway's development
# package (Requires: libhwy, find_dependency(hwy)), and with SLEEF's layer
# SLEEF's and pkg-config, which the CMake package finds SLEEF with.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(tavrin_deb_runtime libtavrin-subr${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtavrin-subr-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "${tavrin_deb_functions} This package holds the headers tavrin_complex.h and tavrin_subr.h, the pkg-config files tavrin_complex and tavrin_subr, the CMake package tavrin_subr and the manual pages.")
if(BUILD_SHARED_LIBS)
  set(CPACK_COMPONENTS_ALL Runtime Development)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${tavrin_deb_runtime})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
  # A shlibs file for the packages built against it, and the ldconfig trigger.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
      "${tavrin_deb_functions} This package holds the shared libraries libtavrin_complex.so.${PROJECT_VERSION_MAJOR} and libtavrin_subr.so.${PROJECT_VERSION_MAJOR}.")
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${tavrin_deb_runtime} (= ${PROJECT_VERSION})")
else()
  set(CPACK_COMPONENTS_ALL Development)
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
      "${CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION} The libraries are the static archives libtavrin_complex.a and libtavrin_subr.a.")
  set(tavrin_deb_depends "")
  if(TAVRIN_SUBR_HAVE_HWY)
    list(APPEND tavrin_deb_depends libhwy-dev)
  endif()
  if(TAVRIN_SUBR_LAYER STREQUAL "sleef")
    list(APPEND tavrin_deb_depends libsleef-dev "pkgconf | pkg-config")
  endif()
  list(JOIN tavrin_deb_depends ", " CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS)
endif()
include(CPack)
