# One libFuzzer executable per fuzz/<stem>.cpp, named fuzz_<stem>. Inputs that once crashed a
# target are kept in tests/data/fuzz/<stem>/ and replayed by CTest (label fuzz), so a fixed
# crash stays fixed.
file(GLOB TG_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
if(NOT TG_FUZZ_SOURCES)
  message(STATUS "TG_FUZZ: no fuzz targets in fuzz/")
endif()
# Targets that decode images link the imaging library, which every fuzz build has (see the
# top-level CMakeLists.txt).
set(TG_FUZZ_IMAGING image_import)
# `cmake --build <dir> --target fuzz` builds every fuzz target and nothing else.
add_custom_target(fuzz)
foreach(source IN LISTS TG_FUZZ_SOURCES)
  get_filename_component(stem ${source} NAME_WE)
  add_executable(fuzz_${stem} ${source})
  add_dependencies(fuzz fuzz_${stem})
  target_link_libraries(fuzz_${stem} PRIVATE tg_convert tg_formats)
  if(stem IN_LIST TG_FUZZ_IMAGING)
    target_link_libraries(fuzz_${stem} PRIVATE tg_imaging)
  endif()
  target_compile_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
  set(corpus ${PROJECT_SOURCE_DIR}/tests/data/fuzz/${stem})
  if(IS_DIRECTORY ${corpus})
    add_test(NAME fuzz_${stem}_replay COMMAND fuzz_${stem} -runs=0 ${corpus})
    set_tests_properties(fuzz_${stem}_replay PROPERTIES LABELS fuzz)
  endif()
endforeach()
