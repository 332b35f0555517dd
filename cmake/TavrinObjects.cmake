# SPDX-License-Identifier: MIT
# tavrin_library_objects(obj): the compile rules of the library's own sources.
function(tavrin_library_objects obj)
  target_compile_features(${obj} PRIVATE cxx_std_17)
  set_target_properties(${obj} PROPERTIES CXX_EXTENSIONS OFF)
  # Otherwise CMAKE_POSITION_INDEPENDENT_CODE's value, ON by default.
  if(BUILD_SHARED_LIBS)
    set_target_properties(${obj} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  # The floors' headers: the ground floor's that every floor uses
  # (arithmetic/: fp_rules.h, the targets, the lane arithmetic and the fused
  # operation), the layer's (mathlib.h, the templates), then the unit's (the
  # batch machinery).
  target_include_directories(${obj} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/arithmetic>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/mathlib>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/complex>)
  # The results are defined by the exact sequence of rounded double
  # operations: no contraction of a*b+c into an FMA, whatever the consumer's
  # flags (these come after them). Fast-math is refused by the source itself.
  target_compile_options(${obj} PRIVATE
    $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-ffp-contract=off>
    $<$<CXX_COMPILER_ID:MSVC>:/fp:precise>)
  # Plain C-callable code: nothing from the C++ runtime is needed to link it.
  target_compile_options(${obj} PRIVATE
    $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-fno-exceptions -fno-rtti>)
  tavrin_warnings(${obj})
endfunction()

# tavrin_batch_objects(obj): batch entry points on SIMD through Google
# Highway, or else as loops over the scalar routines (or functions).
function(tavrin_batch_objects obj)
  if(TAVRIN_SUBR_HAVE_HWY)
    target_compile_definitions(${obj} PRIVATE TAVRIN_SUBR_HAVE_HWY=1)
    target_link_libraries(${obj} PUBLIC hwy::hwy)
  else()
    target_compile_definitions(${obj} PRIVATE TAVRIN_SUBR_HAVE_HWY=0)
  endif()
endfunction()
