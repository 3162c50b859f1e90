# Runs Qel2 headless on the sample installation with a committed input script (SCRIPT), as
# a person's keys and pads would drive it: the run must end on the script's end with 0,
# every wait of the script met, and its report must match each regular expression of
# EXPECT (a list). With RUNS greater than 1 the script is run that many times and every run
# must take the same number of frames: the game reaches each point in the same frame count
# on every run. No page on the way may miss a file, and the script fires no label itself.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT RUNS)
  set(RUNS 1)
endif()
file(READ ${SCRIPT} script)
if(script MATCHES "\n[0-9]+[ \t]+label[ \t]")
  message(FATAL_ERROR "${SCRIPT} fires a label itself: it is to drive the menus by keys and pads")
endif()
set(frames "")
foreach(run RANGE 1 ${RUNS})
  # Each run on settings of its own, as a first start would be.
  set(ENV{QEL_APPDATA} ${WORK}/appdata${run})
  set(ENV{XDG_CONFIG_HOME} ${WORK}/config${run})
  execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --report --no-window
                          --input-script=${SCRIPT}
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 900)
  set(text "${text}${err}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "Qel2 with ${SCRIPT} ended with ${code}:\n${text}")
  endif()
  foreach(expected IN LISTS EXPECT)
    if(NOT text MATCHES "${expected}")
      message(FATAL_ERROR "Qel2 with ${SCRIPT} should report '${expected}':\n${text}")
    endif()
  endforeach()
  if(NOT text MATCHES "Qel2 inputs: [^\n]*, end\n")
    message(FATAL_ERROR "Qel2 with ${SCRIPT} should end on the script's end:\n${text}")
  endif()
  if(text MATCHES "IOError Callback")
    message(FATAL_ERROR "Qel2 with ${SCRIPT} should find every file of the pages it opened:\n${text}")
  endif()
  if(NOT text MATCHES "Qel2 main loop: ([0-9]+) frames")
    message(FATAL_ERROR "Qel2 with ${SCRIPT} should say how many frames it ran:\n${text}")
  endif()
  list(APPEND frames ${CMAKE_MATCH_1})
  message(STATUS "run ${run}: ${CMAKE_MATCH_1} frames\n${text}")
endforeach()
list(REMOVE_DUPLICATES frames)
list(LENGTH frames different)
if(different GREATER 1)
  message(FATAL_ERROR "Qel2 with ${SCRIPT} should take the same number of frames on every run, not ${frames}")
endif()
