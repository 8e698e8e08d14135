# tg_core_library(<target> [DEPENDS <core targets>...])
#
# One static library per core folder, built from the folder's *.cpp files. The folder's headers
# are reached as "<folder>/Name.h" through an include root of its own in the build tree, which
# holds a single link to the folder. A library therefore sees its own folder and, through the
# libraries it depends on, the folders below it, and nothing else: an include of a higher folder
# (a solver file reaching for "session/...", say) fails to compile instead of quietly turning
# the layers upside down. Qt is never linked here, so a Qt header in the core fails the same way.
function(tg_core_library target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})

  set(root ${CMAKE_BINARY_DIR}/core-include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC tg_options ${ARG_DEPENDS})
endfunction()
