# SPDX-License-Identifier: MIT
# The few lines a top-level configure ends with: what this build has, and for
# each piece it lacks the Debian package (or option) that brings it.

# tavrin_hwy_targets(OUT): the Highway targets the batch kernels are compiled
# for with this compiler and these flags, highest first. A probe compiled
# like complex/batch.cpp (hwy::hwy brings HWY_WANT_AVX3_DL) keeps one string
# per target in HWY_TARGETS, read back from the archive, so that it works when
# cross compiling as well.
function(tavrin_hwy_targets out)
  set(names AVX3_SPR AVX3_ZEN4 AVX3_DL AVX3 AVX2 SSE4 SSSE3 SVE2_128 SVE_256 SVE2 SVE NEON RVV
            PPC10 PPC9 PPC8 WASM_EMU256 WASM EMU128 SCALAR)
  set(probe "#include <hwy/highway.h>\n")
  foreach(name IN LISTS names)
    string(APPEND probe "#if defined(HWY_${name}) && (HWY_TARGETS & HWY_${name})\n"
                        "extern const char tavrin_${name}[];\n"
                        "const char tavrin_${name}[] = \"tavrin-hwy-target:${name}\";\n"
                        "#endif\n")
  endforeach()
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  set(archive ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/tavrin_hwy_targets.a)
  try_compile(compiled SOURCE_FROM_CONTENT hwy_targets.cpp "${probe}"
              LINK_LIBRARIES hwy::hwy CXX_STANDARD 17 COPY_FILE ${archive})
  set(found "")
  if(compiled)
    file(STRINGS ${archive} lines REGEX "tavrin-hwy-target:")
    foreach(name IN LISTS names)
      if(lines MATCHES "tavrin-hwy-target:${name}([^A-Z0-9_]|$)")
        list(APPEND found ${name})
      endif()
    endforeach()
  endif()
  if(NOT found)
    set(found "(could not be determined)")
  endif()
  list(JOIN found " " found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(tavrin_summary)
  if(BUILD_SHARED_LIBS)
    set(kind shared)
  else()
    set(kind static)
  endif()
  set(lines "tavrin_subr ${PROJECT_VERSION} (${kind} library, ${CMAKE_BUILD_TYPE}):")

  if(TAVRIN_SUBR_HAVE_HWY)
    tavrin_hwy_targets(targets)
    list(APPEND lines "  SIMD batch forms  on: Google Highway ${hwy_VERSION}, targets ${targets}")
  elseif(TAVRIN_SUBR_SIMD STREQUAL "OFF")
    list(APPEND lines "  SIMD batch forms  off (TAVRIN_SUBR_SIMD=OFF): loops over the scalar routines")
  else()
    list(APPEND lines "  SIMD batch forms  off: loops over the scalar routines (apt-get install libhwy-dev)")
  endif()

  if(TAVRIN_SUBR_LAYER STREQUAL "own")
    set(layer "the library's own (the same bits on every platform, on vectors in the batch forms)")
  elseif(TAVRIN_SUBR_LAYER STREQUAL "libc")
    set(layer "the C library's exp, cosh, sinh, sin, cos, hypot, atan, atan2, log, log1p")
  elseif(TAVRIN_SUBR_LAYER STREQUAL "sleef")
    set(layer "SLEEF's deterministic functions (the same bits on every platform)")
  else()
    set(layer "none: the program supplies _exp, _cosh, _sinh, _sin, _cos, _sincos, _hypot, _atan, _atan2, _log, _log1p")
  endif()
  list(APPEND lines "  math layer        ${TAVRIN_SUBR_LAYER}: ${layer}")

  if(TARGET redupi_test)
    list(APPEND lines "  tests             on: ctest --test-dir ${PROJECT_BINARY_DIR}")
  elseif(TAVRIN_SUBR_TESTS)
    list(APPEND lines "  tests             off: apt-get install libgtest-dev")
  else()
    list(APPEND lines "  tests             off (TAVRIN_SUBR_TESTS=OFF)")
  endif()
  if(TAVRIN_SUBR_EXAMPLES)
    list(APPEND lines "  example           on: target run_example")
  endif()
  # The optional programs: on, or off with what turns them on.
  foreach(piece IN ITEMS
      "BENCH;benchmarks        ;target run_bench;libbenchmark-dev python3"
      "TOOLS;accuracy report   ;tools/accuracy_report;libmpfr-dev libgmp-dev")
    list(GET piece 0 option)
    list(GET piece 1 label)
    if(TAVRIN_SUBR_${option})
      list(GET piece 2 what)
      list(APPEND lines "  ${label}on: ${what}")
    else()
      list(GET piece 3 packages)
      list(APPEND lines "  ${label}off: -DTAVRIN_SUBR_${option}=ON with ${packages}")
    endif()
  endforeach()
  foreach(line IN LISTS lines)
    message(STATUS "${line}")
  endforeach()
endfunction()
