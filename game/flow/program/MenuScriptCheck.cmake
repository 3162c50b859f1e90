# Runs Qel2 headless on the sample installation with a committed input script (SCRIPT), as
# a person's keys and pads would drive it: the run must end on the script's end with 0,
# every wait of the script met, and its report must match each regular expression of
# EXPECT (a list). With RUNS greater than 1 the script is run that many times and every run
# must take the same number of frames: the game reaches each point in the same frame count
# on every run. No page on the way may miss a file, and the script fires no label itself.
# With KEPT (a list of regular expressions) a further run in the last run's folder starts
# and rests on the main menu: it must load the progression the script saved and report each
# of KEPT, so what the script changed survives a restart of the game.
# ANSWER (optional) answers every question the run asks with that choice (YES, NO ...).
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT RUNS)
  set(RUNS 1)
endif()
file(READ ${SCRIPT} script)
# (A mode the game-mode page does not list yet is entered by its label: LABELS=allowed.)
if(NOT LABELS STREQUAL "allowed" AND script MATCHES "\n[0-9]+[ \t]+label[ \t]")
  message(FATAL_ERROR "${SCRIPT} fires a label itself: it is to drive the menus by keys and pads")
endif()
set(frames "")
foreach(run RANGE 1 ${RUNS})
  # Each run on settings of its own, as a first start would be.
  set(ENV{QEL_APPDATA} ${WORK}/appdata${run})
  set(ENV{XDG_CONFIG_HOME} ${WORK}/config${run})
  if(ANSWER)
    qel2_play(${SCRIPT} "with ${SCRIPT}" 900 --answer=${ANSWER})
  else()
    qel2_play(${SCRIPT} "with ${SCRIPT}" 900)
  endif()
  qel2_check_scripted_report("${text}" ${SCRIPT})
  if(NOT text MATCHES "Qel2 main loop: ([0-9]+) frames")
    message(FATAL_ERROR "Qel2 with ${SCRIPT} should say how many frames it ran:\n${text}")
  endif()
  list(APPEND frames ${CMAKE_MATCH_1})
  foreach(pattern IN LISTS SAVED)
    file(GLOB_RECURSE saved RELATIVE ${WORK}/appdata${run} ${WORK}/appdata${run}/${pattern})
    if(NOT saved)
      file(GLOB_RECURSE all RELATIVE ${WORK} ${WORK}/*)
      message(FATAL_ERROR "Qel2 with ${SCRIPT} should leave ${pattern} in the player's folder; it holds: ${all}")
    endif()
  endforeach()
  message(STATUS "run ${run}: ${CMAKE_MATCH_1} frames\n${text}")
endforeach()
list(REMOVE_DUPLICATES frames)
list(LENGTH frames different)
if(different GREATER 1)
  message(FATAL_ERROR "Qel2 with ${SCRIPT} should take the same number of frames on every run, not ${frames}")
endif()
if(KEPT)
  qel2_rest_with_saved_progression()
  foreach(expected IN LISTS KEPT)
    if(NOT text MATCHES "${expected}")
      message(FATAL_ERROR "Qel2 started again after ${SCRIPT} should report '${expected}':\n${text}")
    endif()
  endforeach()
  message(STATUS "started again:\n${text}")
endif()
