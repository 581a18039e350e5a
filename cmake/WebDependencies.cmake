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

# Links `target` into a page: target.html + .js + .wasm, and target.data with the assets and
# the fonts the game's .font files name (preloaded at the same paths as on the desktop).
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
  set(preload --preload-file ${PROJECT_SOURCE_DIR}/assets@/assets)
  foreach(face ${faces})
    if(NOT EXISTS ${face})
      message(FATAL_ERROR "web: the font ${face} is missing (scripts/install-deps.sh installs it)")
    endif()
    list(APPEND preload --preload-file ${face}@${face})
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX ".html"
    LINK_DEPENDS "${web}/shell.html;${web}/page.js")
  target_link_options(${target} PRIVATE ${preload}
    --shell-file ${web}/shell.html --pre-js ${web}/page.js -lidbfs.js
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[\"FS\"]")
endfunction()
