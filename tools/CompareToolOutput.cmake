# Runs a data tool and compares what it produced with an expected file byte for byte.
#   TOOL MODE IN OUT EXPECTED: runs "TOOL MODE IN OUT", or with STDOUT set "TOOL MODE IN"
#   with its printed output saved to OUT; ARGS (a list) follow.
if(STDOUT)
  execute_process(COMMAND ${TOOL} ${MODE} ${IN} ${ARGS} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${TOOL} ${MODE} ${IN} ${OUT} ${ARGS} RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} ${MODE} failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${OUT} differs from ${EXPECTED}")
endif()
