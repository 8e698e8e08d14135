# Sharing the heavy third-party headers (CLI11, nlohmann-json, GoogleTest, Qt) between the files
# that include them: most of the compile time of a small command or test file went there.
# TG_SHARED_HEADERS=OFF compiles every file on its own, to check that each includes what it uses.
option(TG_SHARED_HEADERS "Precompile heavy headers; compile the command line's files as one" ON)

# tg_precompile(<target> <header>...): the headers, precompiled once for the target's files. A
# precompiled header that cannot be used is read as text, so this never changes what compiles.
function(tg_precompile target)
  if(TG_SHARED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# tg_precompile_like(<target> <model target>): the model's precompiled header, for targets of
# one file each (the Qt Test cases) that would otherwise build one of their own every time.
function(tg_precompile_like target model)
  if(TG_SHARED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${model})
  endif()
endfunction()

# tg_one_file(<target>): the target's files compiled as one. For CLI11 2.1 that pays more than a
# precompiled header: every file that includes it compiles its global validators and all they
# call again (some 5 s a file).
function(tg_one_file target)
  if(TG_SHARED_HEADERS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
endfunction()
