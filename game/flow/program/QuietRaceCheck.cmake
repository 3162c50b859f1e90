# Runs Qel2 on the sample installation with SCRIPT (a committed input script that races a
# stage) and wants its error output empty: the sample's own pages, stages and settings give
# the game nothing to warn about, so that a warning a modder's data causes stands out.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
qel2_play(${SCRIPT} "with ${SCRIPT}" 900)
if(NOT text MATCHES "Qel2 race states: [^\n]*/Game, ")
  message(FATAL_ERROR "Qel2 with ${SCRIPT} should race a stage:\n${text}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "Qel2 with ${SCRIPT} should warn of nothing in the sample's own data; it printed:\n${err}")
endif()
