# -O3 for the few files where it pays. Measured against the preset's -O2 (bench_skinning,
# bench_slicing, bench_animation): CPU skinning about a fifth faster; the cutter, the math
# library and the animator gained nothing measurable, so they stay at the preset's level.
# Debug builds are left alone.
function(ls_hot_code target)
  set(flags $<$<CONFIG:RelWithDebInfo,Release>:-O3>)
  # The same false overflow in fmt's format parser as a whole -O3 build (see Warnings.cmake).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND flags $<$<CONFIG:RelWithDebInfo,Release>:-Wno-stringop-overflow>)
  endif()
  set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${flags})
endfunction()
