# SPDX-License-Identifier: MIT
# tavrin_warnings(target): the project's warning set, as errors when
# TAVRIN_SUBR_WERROR is on. Applied to the project's own targets only.
function(tavrin_warnings target)
  if(CMAKE_C_COMPILER_ID MATCHES "GNU|Clang" OR CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                           $<$<BOOL:${TAVRIN_SUBR_WERROR}>:-Werror>)
  endif()
endfunction()
