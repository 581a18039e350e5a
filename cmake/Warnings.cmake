# Warnings are errors in our own code; third-party headers come in as SYSTEM includes.
function(ls_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
  # GCC 12 at -O3 reports a false buffer overflow inside fmt 9's format-spec parser (a system
  # header) in whichever file instantiates it; other optimisation levels and compilers do not.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" ls_build_type)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
     AND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${ls_build_type}}" MATCHES "-O3")
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow)
  endif()
endfunction()
