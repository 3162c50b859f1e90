# A championship's results do not depend on the process's history: the same championship,
# the same inputs, raced once in one run (WHOLE) and once with the game closed and started
# again between its rallies (FIRST, then SECOND in the same player folder), must end on the
# same standings, row by row ("Qel2 championship table:" of the last standings shown) and as
# the standings' summary says them.
#   QEL2 ROOT WORK WHOLE FIRST SECOND
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The last standings of a run's report.
function(last_standings text out)
  if(NOT text MATCHES "Qel2 championship table: ([^\n]*)\n")
    message(FATAL_ERROR "the run shows no championship standings:\n${text}")
  endif()
  set(table "${CMAKE_MATCH_1}")
  if(NOT text MATCHES "Qel2 championship standings: ([^\n]*)\n")
    message(FATAL_ERROR "the run reports no championship standings:\n${text}")
  endif()
  string(REGEX REPLACE "^.*; " "" summary "${CMAKE_MATCH_1}")
  set(${out} "${summary} | ${table}" PARENT_SCOPE)
endfunction()

set(ENV{QEL_APPDATA} ${WORK}/whole)
set(ENV{XDG_CONFIG_HOME} ${WORK}/whole-config)
qel2_play(${WHOLE} "with ${WHOLE}" 1800)
last_standings("${text}" whole)

set(ENV{QEL_APPDATA} ${WORK}/split)
set(ENV{XDG_CONFIG_HOME} ${WORK}/split-config)
qel2_play(${FIRST} "with ${FIRST}" 1800)
file(GLOB_RECURSE saved ${WORK}/split/*Championship*)
if(NOT saved)
  message(FATAL_ERROR "the first rally's run should leave the championship saved:\n${text}")
endif()
qel2_play(${SECOND} "with ${SECOND}" 1800)
if(NOT text MATCHES "LoadChamp SUCCESS")
  message(FATAL_ERROR "the second run should load the saved championship:\n${text}")
endif()
last_standings("${text}" split)

if(NOT whole STREQUAL split)
  message(FATAL_ERROR "the championship ends otherwise with a restart between its rallies:\n"
                      "  in one run:        ${whole}\n  with a restart:    ${split}")
endif()
message(STATUS "both ways: ${whole}")
