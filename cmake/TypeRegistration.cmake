# Collects the component-type registration of every game folder and package.
#
# A folder `foo/` with component types holds `FooTypes.cpp` (its own name with a capital
# first letter) defining `void RegisterFooTypes()`: in namespace `game` for a game folder at
# any depth, in the package's own namespace for the top folder of `packages/<name>/`.
# ls_write_type_registration(<file>) writes `game::RegisterGameTypes()`, which calls them all
# (packages first, then the game folders in path order). The list is read from the tree at
# every configure (and the glob re-checks at build time), so nobody edits a shared list.
function(ls_write_type_registration out)
  set(src ${PROJECT_SOURCE_DIR}/src)
  file(GLOB_RECURSE candidates CONFIGURE_DEPENDS ${src}/*Types.cpp)
  list(SORT candidates)
  set(package_decls "")
  set(package_calls "")
  set(game_decls "")
  set(game_calls "")
  set(claimed "")
  foreach(f ${candidates})
    file(RELATIVE_PATH rel ${src} ${f})
    get_filename_component(dir ${rel} DIRECTORY)
    get_filename_component(stem ${rel} NAME_WE)
    if(dir STREQUAL "" OR dir MATCHES "^engine(/|$)")
      continue()
    endif()
    get_filename_component(leaf ${dir} NAME)
    string(SUBSTRING ${leaf} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${leaf} 1 -1 rest)
    set(folder "${first}${rest}")
    if(NOT stem STREQUAL "${folder}Types")
      continue()  # a file that happens to end in Types, not the folder's registration
    endif()
    if(dir MATCHES "^packages/([^/]+)$")
      set(ns ${CMAKE_MATCH_1})
    elseif(dir MATCHES "^packages/")
      continue()  # a package registers once, from its top folder
    else()
      set(ns game)
    endif()
    set(fn "${ns}::Register${folder}Types")
    if(fn IN_LIST claimed)
      message(FATAL_ERROR "src/${dir}/${stem}.cpp: ${fn} is defined by another folder too "
                          "(${LS_TYPES_OWNER_${ns}_${folder}}); rename one of the folders")
    endif()
    list(APPEND claimed ${fn})
    set(LS_TYPES_OWNER_${ns}_${folder} "src/${dir}")
    set(decl "namespace ${ns} {\nvoid Register${folder}Types();  // src/${dir}\n}\n")
    if(ns STREQUAL "game")
      string(APPEND game_decls "${decl}")
      string(APPEND game_calls "    ${fn}();\n")
    else()
      string(APPEND package_decls "${decl}")
      string(APPEND package_calls "    ${fn}();\n")
    endif()
  endforeach()
  set(content "// Written by the build (cmake/TypeRegistration.cmake) from every folder's <Folder>Types.cpp.
#include \"RegisterGameTypes.h\"

${package_decls}${game_decls}
namespace game {

void RegisterGameTypes() {
${package_calls}${game_calls}}

}  // namespace game
")
  file(CONFIGURE OUTPUT ${out} CONTENT "${content}" @ONLY)
endfunction()
