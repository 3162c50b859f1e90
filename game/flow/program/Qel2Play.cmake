# Plays an input script on Qel2, headless, on the sample installation (ROOT) at the fixed
# frame time, with its report, as the checks of the program's menus and modes do. A run that
# does not end with 0 fails the check, named by WHAT. Sets `text` to what the run printed
# (its report and its errors) and `err` to its errors alone. Further arguments are passed
# to Qel2 (`--answer=...`).
function(qel2_play script what timeout)
  execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --report --no-window
                          --input-script=${script} ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE errors TIMEOUT ${timeout})
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "Qel2 ${what} ended with ${code}:\n${out}${errors}")
  endif()
  set(text "${out}${errors}" PARENT_SCOPE)
  set(err "${errors}" PARENT_SCOPE)
endfunction()
