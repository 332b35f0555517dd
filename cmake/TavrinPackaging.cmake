# SPDX-License-Identifier: MIT
# CPack: `cpack` in a build directory packs what `cmake --install` installs
# (headers, libraries, CMake package, pkg-config files, man pages, licence).
# The .tar.gz holds all of it; the .debs install under /usr, split
# as Debian splits a library: a shared build gives the runtime package
# libtavrin-subr1 (the versioned shared libraries and its documents) and
# libtavrin-subr-dev (the rest, with the unversioned .so links), a static
# build libtavrin-subr-dev alone (with the archives). The .debs want a build
# configured for /usr (the deb presets), where the libraries go to Debian's
# multiarch directory, lib/<triplet>; other builds pack the .tar.gz alone.
set(CPACK_PACKAGE_NAME tavrin_subr)
set(CPACK_PACKAGE_VENDOR "tavrin_subr developers")
set(TAVRIN_SUBR_DEB_MAINTAINER "tavrin_subr developers <maintainers@tavrin-subr.invalid>"
    CACHE STRING "The .debs' Maintainer field: a name and an address in angle brackets")
set(CPACK_PACKAGE_CONTACT "${TAVRIN_SUBR_DEB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Complex tan, tanh, cos, cosh, sin, sinh and exp in double precision, bit for bit")
set(tavrin_deb_functions
    "The complex functions tavrin_ctan, tavrin_ctanh, tavrin_ccos, tavrin_ccosh, tavrin_csin, tavrin_csinh and tavrin_cexp with their array forms (tavrin_ctan_n and the other six), over the support routines _redupi (reduction modulo pi), _ctans (the denominator of tan z near its poles) and _cchsh (cosh and sinh in one call), with a C interface for C and C++.")
set(CPACK_PACKAGE_DESCRIPTION "${tavrin_deb_functions}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
  set(CPACK_GENERATOR "TGZ;DEB")
  set(tavrin_deb_refused "")
else()
  set(CPACK_GENERATOR "TGZ")
  set(tavrin_deb_refused "the .debs need a build for /usr, whose libraries go to Debian's \
multiarch directory (this one's go to ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}): \
cmake --workflow --preset deb, or deb-shared")
endif()
# Read by cpack for each generator: -G DEB in a build for another prefix stops.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/TavrinCPackOptions.cmake CONTENT [[
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT "@tavrin_deb_refused@" STREQUAL "")
  message(FATAL_ERROR "@tavrin_deb_refused@")
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/TavrinCPackOptions.cmake)
set(CPACK_PACKAGE_FILE_NAME
    "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
# Shared objects stripped of their symbol tables and debugging sections (the
# exported symbols stay: they are in the dynamic table).
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/TavrinDebFinish.cmake)

# Debian names have no underscores. The runtime package depends on what
# dpkg-shlibdeps finds its libraries load (libc6, and libhwy1 or libsleef3
# when built with them); the shared development package on the runtime
# package of its version. The static one depends on what its pkg-config file
# and CMake package ask for when a program links it: Highway's development
# package (Requires: libhwy, find_dependency(hwy)), and with SLEEF's layer
# SLEEF's and pkg-config, which the CMake package finds SLEEF with.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A shlibs file for each shared library, "libtavrin_subr 1 libtavrin-subr1
# (>= VERSION)": a program built against this version's symbols needs this
# version or a later one of the same soname. CPackDeb reads the global form
# only (the per-component one is ignored).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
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
  # ldconfig by dpkg's trigger (TavrinDebFinish.cmake drops CPackDeb's
  # maintainer scripts that call it by hand).
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/triggers CONTENT "activate-noawait ldconfig\n")
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/triggers)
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

# Each .deb's /usr/share/doc/PACKAGE: copyright (the licence in Debian's
# machine-readable form) and changelog.gz (gzip -n: the same bytes from every
# build, as Multi-Arch: same needs). Installed only by CPack's per-package
# installs, not by cmake --install.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE tavrin_licence)
list(FIND tavrin_licence "" tavrin_blank)
list(SUBLIST tavrin_licence 0 ${tavrin_blank} tavrin_notice)
list(FILTER tavrin_notice INCLUDE REGEX "^Copyright")
string(REGEX REPLACE "^Copyright \\(c\\) " "" tavrin_notice "${tavrin_notice}")
set(tavrin_copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${tavrin_notice}
License: Expat
")
list(SUBLIST tavrin_licence ${tavrin_blank} -1 tavrin_terms)
list(POP_FRONT tavrin_terms)
foreach(line IN LISTS tavrin_terms)
  if(line STREQUAL "")
    string(APPEND tavrin_copyright " .\n")
  else()
    string(APPEND tavrin_copyright " ${line}\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/copyright CONTENT "${tavrin_copyright}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
                                                               ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
find_program(TAVRIN_GZIP gzip)
if(TAVRIN_GZIP)
  execute_process(COMMAND ${TAVRIN_GZIP} -9nc ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                  OUTPUT_FILE ${PROJECT_BINARY_DIR}/debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
endif()
set(tavrin_deb_packages Development ${CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME})
if(BUILD_SHARED_LIBS)
  list(APPEND tavrin_deb_packages Runtime ${tavrin_deb_runtime})
endif()
while(tavrin_deb_packages)
  list(POP_FRONT tavrin_deb_packages component package)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component}
          EXCLUDE_FROM_ALL)
endwhile()

# Debian's extended description: lines of at most 80 columns.
foreach(component IN ITEMS DEVELOPMENT RUNTIME)
  set(text "${CPACK_DEBIAN_${component}_DESCRIPTION}")
  if(text STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "[ ]+" ";" words "${text}")
  set(wrapped "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER 79)
      string(APPEND wrapped "${line}\n")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  set(CPACK_DEBIAN_${component}_DESCRIPTION "${wrapped}${line}")
endforeach()
include(CPack)
