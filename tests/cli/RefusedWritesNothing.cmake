# The helpers of the scripts that tg_cli_refused_writes_nothing writes. Such a script sets ${CLI}
# and ${TARGET}, includes this file and calls tg_cli_setup and tg_cli_refused, one per case.

# A target left by an earlier run, or by a refused command that wrote after all, must not hide
# what this run's commands do: start without one.
file(REMOVE "${TARGET}")

function(tg_cli_run case exit)
  string(JOIN " " command ${ARGN})
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT "${result}" STREQUAL "${exit}")
    string(STRIP "${out}${err}" all)
    message(FATAL_ERROR "cli_${case}: teselgrid-cli ${command}: exit ${result}, expected ${exit}\n${all}")
  endif()
endfunction()

# A command that makes what a refused one reads.
function(tg_cli_setup case exit)
  tg_cli_run(${case} ${exit} ${ARGN})
endfunction()

# A command refused as its case expects, which leaves no ${TARGET}.
function(tg_cli_refused case exit)
  tg_cli_run(${case} ${exit} ${ARGN})
  if(EXISTS "${TARGET}")
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "cli_${case}: teselgrid-cli ${command}: refused, yet ${TARGET} was written")
  endif()
endfunction()
