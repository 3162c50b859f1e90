# Runs Qel2 on the sample installation over a player's progression that was saved and then
# damaged on the disk, in one save folder of the check's own, each run playing the committed
# options script (which changes the opponents' level and saves the progression on the way
# back to the main menu). At start the main menu's load finds the save damaged and asks the
# player, by the dialog's own texts:
# - "Continue" ("Abort", the pad's ok on the dialog's first button, then the options as in
#   the committed damaged_progression.txt): the menus go on with a fresh progression,
#   autosave is off, so the options' save is skipped and the damaged file stays byte for byte;
# - "Delete" ("DeleteAndSave"), then "Yes" ("Confirm"), by the pad's directions and ok in
#   the committed damaged_progression_delete.txt: the damaged save is deleted and the
#   options' save writes a new one, which the next run loads with the level the options
#   page chose.
# SCRIPTS: the folder of the committed input scripts. DD: the dd program, which damages
# the file in place.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The player's folder (settings and saves) is the check's own, never the user's.
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(saved ${WORK}/appdata/Saves/Progression)
set(options_line "Qel2 progression options: opponents' level ([0-9]+),")

macro(expect what pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "Qel2 ${what}: the report should hold '${pattern}':\n${text}")
  endif()
endmacro()

# A first start rests on the main menu: nothing to load, the options as a new player has them
# (the first start's style page keeps the first style, and its save writes the progression).
file(WRITE ${WORK}/rest.txt "# the start page, then the main menu a while\nwait Start\n0 pad 0:start\nwait maybe:FirstBootInit\n0 pad 0:ok\nwait Main\n30 end\n")
qel2_play(${WORK}/rest.txt "on a first start" 600)
expect("on a first start" "Qel2 saves: LoadProgression SKIPPED, FirstSave SUCCESS\n")
expect("on a first start" "${options_line}")
set(fresh ${CMAKE_MATCH_1})

# The next run saves the progression the options page changed.
qel2_play(${SCRIPTS}/options.txt "saving the options" 600)
expect("saving the options" "Qel2 saves: LoadProgression SUCCESS, SaveOptions SUCCESS\n")
expect("saving the options" "${options_line}")
set(chosen ${CMAKE_MATCH_1})
if(chosen EQUAL fresh)
  message(FATAL_ERROR "The options script should change the opponents' level from ${fresh}:\n${text}")
endif()
if(NOT EXISTS ${saved})
  file(GLOB_RECURSE all RELATIVE ${WORK} ${WORK}/*)
  message(FATAL_ERROR "Qel2 should save the progression as ${saved}; the folder holds: ${all}")
endif()

# One byte in the middle of the save's body set to 0, as a failing disk would.
qel2_damage_middle_byte(${saved})

# Going on without it: a fresh progression (whose first start comes again), nothing written
# over the damaged save.
qel2_play(${SCRIPTS}/damaged_progression.txt "going on without the damaged progression" 600)
expect("going on without the damaged progression" "Qel2 dialogs: SAVEGAME_CORRUPTED_FILE_ERROR\n")
expect("going on without the damaged progression"
       "Qel2 inputs: at Start, pad 0:start, at dialog:SAVEGAME_CORRUPTED_FILE_ERROR, pad 0:ok, ")
expect("going on without the damaged progression" "Qel2 saves: LoadProgression ABORTED, FirstSave DISABLED, SaveOptions DISABLED\n")
expect("going on without the damaged progression" "Qel2 menus: in MainMenu, flow MainMenu, state Main\n")
expect("going on without the damaged progression" "Qel2 missing texts: none\n")
file(SHA256 ${saved} after)
if(NOT after STREQUAL damaged)
  message(FATAL_ERROR "Qel2 should leave the damaged progression as it was when the player goes on without it")
endif()

# Deleting it by the pad: the options' save writes a new progression.
qel2_play(${SCRIPTS}/damaged_progression_delete.txt "deleting the damaged progression" 600)
expect("deleting the damaged progression"
       "Qel2 dialogs: SAVEGAME_CORRUPTED_FILE_ERROR, SAVEGAME_FILE_DELETE_CONFIRM, FCO_OPERATION, FCO_OPERATION\n")
expect("deleting the damaged progression"
       "Qel2 inputs: at Start, pad 0:start, at dialog:SAVEGAME_CORRUPTED_FILE_ERROR, pad 0:right, pad 0:ok, at dialog:SAVEGAME_FILE_DELETE_CONFIRM, pad 0:left, pad 0:ok, ")
expect("deleting the damaged progression" "Qel2 saves: LoadProgression DELETED, FirstSave SUCCESS, SaveOptions SUCCESS\n")
expect("deleting the damaged progression" "Qel2 missing texts: none\n")
file(SHA256 ${saved} after)
if(after STREQUAL damaged)
  message(FATAL_ERROR "Qel2 should write a new progression over the deleted one")
endif()

# The next run loads the new save with the options page's level.
qel2_play(${WORK}/rest.txt "after the damaged progression was replaced" 600)
expect("after the damaged progression was replaced" "Qel2 saves: LoadProgression SUCCESS\n")
expect("after the damaged progression was replaced" "Qel2 dialogs: none\n")
expect("after the damaged progression was replaced" "${options_line}")
if(NOT CMAKE_MATCH_1 EQUAL chosen)
  message(FATAL_ERROR "Qel2 should load the opponents' level ${chosen} the options page saved:\n${text}")
endif()
message(STATUS "${text}")
