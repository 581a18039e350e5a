# The web build's dependencies: SDL2 and Bullet built for wasm by scripts/web.sh into
# LS_WEB_SYSROOT, the header-only libraries copied there from Debian's packages, and the
# toolchain's own WebGL 2 and threads-free runtime. Defines the same targets and variables as
# the desktop's Dependencies.cmake.
set(LS_WEB_SYSROOT "$ENV{LS_WEB_SYSROOT}" CACHE PATH "Where scripts/web.sh put SDL2 and Bullet for wasm")
if(NOT LS_WEB_SYSROOT)
  set(LS_WEB_SYSROOT "$ENV{HOME}/.cache/lightstroke-web/sysroot" CACHE PATH "" FORCE)
endif()
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath)
  if(NOT EXISTS ${LS_WEB_SYSROOT}/lib/lib${lib}.a)
    message(FATAL_ERROR "web: ${LS_WEB_SYSROOT}/lib/lib${lib}.a is missing; scripts/web.sh builds it")
  endif()
endforeach()

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LS_WEB_SYSROOT}/include)

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${LS_WEB_SYSROOT}/include)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

set(BULLET_INCLUDE_DIRS ${LS_WEB_SYSROOT}/include/bullet)
set(BULLET_LIBRARIES ${LS_WEB_SYSROOT}/lib/libBulletDynamics.a ${LS_WEB_SYSROOT}/lib/libBulletCollision.a
  ${LS_WEB_SYSROOT}/lib/libLinearMath.a)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${LS_WEB_SYSROOT}/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${LS_WEB_SYSROOT}/lib/libSDL2.a)

# GL ES 3.0 is WebGL 2, linked by the toolchain.
add_library(ls_gl INTERFACE)
target_link_options(ls_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

set(STB_INCLUDE_DIR ${LS_WEB_SYSROOT}/include/stb)

# The code throws and catches (a failing behaviour is logged, the frame goes on).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its libc++ has coroutines only under std::experimental (engine/core/StdCoroutine.h), which
# this clang accepts with a warning.
add_compile_options(-Wno-deprecated-experimental-coroutine)

find_program(LS_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# Links `target` into a page: target.html + .js + .wasm, and target.data with the assets and
# the fonts the game's .font files name, preloaded at the same paths as on the desktop. A face
# of more than a megabyte (the CJK collection) goes in cut down to the characters the game's
# texts use.
function(ls_web_page target)
  set(web ${PROJECT_SOURCE_DIR}/src/engine/platform/backend/web)
  file(GLOB font_files ${PROJECT_SOURCE_DIR}/assets/resources/Font/*.font)
  set(faces "")
  foreach(f ${font_files})
    file(STRINGS ${f} lines REGEX "\"file\"")
    foreach(line ${lines})
      string(REGEX MATCH "\"file\" *: *\"([^\"]+)\"" _ "${line}")
      list(APPEND faces ${CMAKE_MATCH_1})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES faces)
  # SHELL: keeps the repeated flag from being folded into one.
  set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets")
  set(packed "")
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json ${PROJECT_SOURCE_DIR}/src/*.cpp)
  foreach(face ${faces})
    if(NOT EXISTS ${face})
      message(FATAL_ERROR "web: the font ${face} is missing (scripts/install-deps.sh installs it)")
    endif()
    file(SIZE ${face} bytes)
    if(bytes GREATER 1048576)
      if(NOT LS_DEBIAN_PYTHON)
        message(FATAL_ERROR "web: /usr/bin/python3 with python3-fonttools is needed to pack ${face}")
      endif()
      get_filename_component(stem ${face} NAME_WE)
      set(cut ${CMAKE_BINARY_DIR}/fonts/${stem}.ttf)
      add_custom_command(OUTPUT ${cut}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
        COMMAND ${LS_DEBIAN_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/web_font_subset.py ${cut} ${face} 0
                ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/src
        DEPENDS ${face} ${PROJECT_SOURCE_DIR}/cmake/web_font_subset.py ${texts}
        COMMENT "Cutting ${face} down to the game's characters")
      list(APPEND packed ${cut})
      list(APPEND preload "SHELL:--preload-file ${cut}@${face}")
    else()
      list(APPEND preload "SHELL:--preload-file ${face}@${face}")
    endif()
  endforeach()
  add_custom_target(${target}_fonts DEPENDS ${packed})
  add_dependencies(${target} ${target}_fonts)
  set_target_properties(${target} PROPERTIES SUFFIX ".html"
    LINK_DEPENDS "${web}/shell.html;${web}/page.js;${packed}")
  target_link_options(${target} PRIVATE ${preload}
    --shell-file ${web}/shell.html --pre-js ${web}/page.js -lidbfs.js
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sMINIFY_HTML=0
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
    # SDL's web audio calls toolchain helpers from its inline JavaScript (a file: CMake
    # cannot pass their '$' names through the shell).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_funcs.txt)
endfunction()
