# tg_core_library(<target> [DEPENDS <core targets>...])
#
# One static library per core folder, built from the folder's *.cpp files, with an include root
# of its own (cmake/TgIncludeRoot.cmake): it sees its own folder and, through the libraries it
# depends on, the folders below it. An include of a higher folder (a solver file reaching for
# "session/...", say) fails to compile. Qt is never linked here, so a Qt header in the core fails
# the same way.
function(tg_core_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})

  tg_include_root(${target})
  target_link_libraries(${target} PUBLIC tg_options ${ARG_DEPENDS})
endfunction()
