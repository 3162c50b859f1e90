# Runs Qel2 on the sample installation over a rally or championship that was saved after a
# stage and then damaged on the disk, in a save folder of the check's own. SAVE (a committed
# input script) plays the event's first stage and quits, which leaves the event's save; one
# byte in the middle of its body (BODY, a file pattern under the player's folder) is then
# set to 0, as a failing disk would. DAMAGED (a committed input script) enters the mode
# again: the slot list shows the saved event's row as damaged, with the damaged save's
# message ("CORRUPTED_SAVE_DESCRIPTION"), and a press on it asks whether to go on without it
# or delete it. Gone on without it, the damaged file stays byte for byte (it is neither
# applied nor written over); deleted (DELETED set), the event's save is gone from the
# player's folder. Either way the progression is still loaded.
# DD: the dd program, which damages the file in place. EXPECT (a list of regular
# expressions): what the damaged run must report besides.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

qel2_play(${SAVE} "with ${SAVE}" 900)
file(GLOB_RECURSE bodies ${WORK}/appdata/${BODY})
list(LENGTH bodies count)
if(NOT count EQUAL 1)
  file(GLOB_RECURSE all RELATIVE ${WORK} ${WORK}/*)
  message(FATAL_ERROR "Qel2 with ${SAVE} should leave one ${BODY} in the player's folder; it holds: ${all}\n${text}")
endif()
set(saved ${bodies})

qel2_damage_middle_byte(${saved})

qel2_play(${DAMAGED} "with ${DAMAGED} over the damaged save" 900)
set(expected "Qel2 slot list: 1 shown, 1 rows at most, 1 chosen, 0 backs, messages CORRUPTED_SAVE_DESCRIPTION\n"
             "Qel2 saves: LoadProgression SUCCESS, " ${EXPECT}
             "Qel2 missing texts: (none|EMPTY_STRING)\n")
foreach(pattern IN LISTS expected)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "Qel2 with ${DAMAGED} over the damaged save should report '${pattern}':\n${text}")
  endif()
endforeach()
if(NOT text MATCHES "Qel2 inputs: [^\n]*, end\n")
  message(FATAL_ERROR "Qel2 with ${DAMAGED} should end on the script's end:\n${text}")
endif()
if(DELETED)
  file(GLOB_RECURSE left RELATIVE ${WORK}/appdata ${WORK}/appdata/${BODY})
  if(left)
    message(FATAL_ERROR "Qel2 with ${DAMAGED} should delete the damaged save; the player's folder still holds ${left}\n${text}")
  endif()
else()
  file(SHA256 ${saved} after)
  if(NOT after STREQUAL damaged)
    message(FATAL_ERROR "Qel2 should leave the damaged save ${saved} as it was")
  endif()
endif()
message(STATUS "${text}")
