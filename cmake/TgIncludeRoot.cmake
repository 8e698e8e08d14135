# tg_include_root(<target>)
#
# Gives the target of a source folder an include root of its own in the build tree, holding a
# single link to the folder, so that its headers are reached as "<folder>/Name.h". Every library
# of src/ gets one, the windows' as well as the core's: a library sees its own folder and, through
# the libraries it links, the folders below it, and nothing else. An include of a higher or a
# sibling folder (the view reaching for "app/...", say) fails to compile instead of quietly
# turning the layers upside down. The probes in tests/boundary/ keep it so.
function(tg_include_root target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  # The folder keeps the name it had when only the core had roots: the compiler cache hashes it.
  set(root ${CMAKE_BINARY_DIR}/core-include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
