# Runs a program whose end is known: COMMAND (a list) must end with CODE and print (output
# and errors together) what matches MESSAGE, a regular expression; a hang ends the check at
# ten minutes, a bound only a hang reaches (two minutes were within reach of a sanitizer
# build's game starting on two busy cores: 16 s on a loaded 15-core machine).
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT rc STREQUAL "${CODE}")
  message(FATAL_ERROR "${COMMAND} should end with ${CODE}, not ${rc}:\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${MESSAGE}")
  message(FATAL_ERROR "${COMMAND} should say '${MESSAGE}':\n${out}${err}")
endif()
