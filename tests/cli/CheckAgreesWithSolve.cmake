# Runs check --json on every puzzle of ${FOLDER} and solve --json --full --max-variants 2 on each
# of them, and fails unless both give every puzzle the same verdict and count of solutions.
execute_process(COMMAND ${CLI} check --json ${FOLDER} OUTPUT_VARIABLE checked ERROR_VARIABLE ignored
                RESULT_VARIABLE result)
string(JSON count LENGTH "${checked}")
if(count LESS 1)
  message(FATAL_ERROR "check found no puzzle in ${FOLDER} (exit ${result})")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${checked}" ${i} file)
  string(JSON verdict GET "${checked}" ${i} verdict)
  string(JSON solutions GET "${checked}" ${i} solutions)
  execute_process(COMMAND ${CLI} solve --json --full --max-variants 2 ${file} OUTPUT_VARIABLE solved
                  ERROR_VARIABLE ignored)
  string(JSON solveVerdict ERROR_VARIABLE notJson GET "${solved}" verdict)
  string(JSON solveSolutions ERROR_VARIABLE notJson GET "${solved}" solutions)
  if(NOT "${verdict} ${solutions}" STREQUAL "${solveVerdict} ${solveSolutions}")
    message(FATAL_ERROR "${file}: check says ${verdict} ${solutions}, solve says ${solveVerdict} ${solveSolutions}")
  endif()
  message(STATUS "${file}: ${verdict} ${solutions}")
endforeach()
