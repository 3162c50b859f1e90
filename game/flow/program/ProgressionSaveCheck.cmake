# Runs Qel2 twice on the sample installation in one save folder of the check's own. The first
# run plays the committed single stage script: the main menu loads the player's progression
# (none saved yet), the stage is driven to the finish and, on the way back to the menus, the
# progression with the race's statistics and the stage's record is saved. The second run only
# starts and rests on the main menu: its progression is the one the first run saved.
# SCRIPTS: the folder of the committed input scripts.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The player's folder (settings and saves) is the check's own, never the user's.
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

set(progression_line "Qel2 progression: stages raced ([0-9]+), distance ([0-9]+) m, raced time ([0-9]+) s, stage records ([0-9]+), best time ([0-9]+\\.[0-9][0-9]) s\n")

qel2_play(${SCRIPTS}/single_stage.txt "through the single stage race" 900)
# Nothing saved yet: the load finds no progression (nor the stage any ghost) and the menus
# go on; the race's end saves the run as the stage's ghost, then the progression.
if(NOT text MATCHES "Qel2 saves: LoadProgression SKIPPED, FirstSave SUCCESS, LoadPhantom SKIPPED, SavePhantom SUCCESS, SaveProgression SUCCESS\n")
  message(FATAL_ERROR "Qel2 should load the progression at start and save it once the stage is driven:\n${text}")
endif()
if(NOT text MATCHES "${progression_line}")
  message(FATAL_ERROR "Qel2 should report the progression the race added to:\n${text}")
endif()
set(raced "${CMAKE_MATCH_0}")
if(NOT CMAKE_MATCH_1 EQUAL 1 OR CMAKE_MATCH_2 LESS 100 OR NOT CMAKE_MATCH_4 EQUAL 1)
  message(FATAL_ERROR "Qel2's progression should count the one stage raced, its distance and its record:\n${text}")
endif()
# The stage's record is the player's finish.
if(NOT text MATCHES "Qel2 race finishes: car 0 in ${CMAKE_MATCH_5} s\n")
  message(FATAL_ERROR "Qel2's stage record should be the player's finish time:\n${text}")
endif()
qel2_expect_saved_progression()
message(STATUS "${text}")

# The second run in the same folder: the progression comes back with the first run's values.
qel2_rest_with_saved_progression()
string(FIND "${text}" "${raced}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "Qel2 should load the progression the first run saved (${raced}):\n${text}")
endif()
message(STATUS "${text}")
