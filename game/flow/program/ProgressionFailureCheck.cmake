# Runs Qel2 on the sample installation with the committed options script over a player's
# folder where the progression cannot be read or cannot be written, each case in a folder of
# the check's own: the failure is no silent end, the player is told by the failure dialog
# (answered "Ok"), autosave goes off and the menus go on.
# SCRIPTS: the folder of the committed input scripts.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Each case: its name, what stands in the save's way, and the save runs the report tells.
# - unreadable: a folder where the progression's file would be: the load fails, so the
#   first start's save and the options' save are skipped with autosave off;
# - unwritable: a file where the save folder would be: nothing to load, the first start's
#   save fails (autosave goes off, so the options' save is skipped).
set(cases "unreadable|Saves/Progression|LoadProgression FAILED, FirstSave DISABLED, SaveOptions DISABLED|SAVEGAME_OPERATION_FAILED"
          "unwritable|Saves|LoadProgression SKIPPED, FirstSave FAILED, SaveOptions DISABLED|FCO_OPERATION, SAVEGAME_OPERATION_FAILED")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 blocker)
  list(GET fields 2 runs)
  list(GET fields 3 dialogs)
  set(folder ${WORK}/${name})
  set(ENV{QEL_APPDATA} ${folder}/appdata)
  set(ENV{XDG_CONFIG_HOME} ${folder}/config)
  if(name STREQUAL "unreadable")
    file(MAKE_DIRECTORY ${folder}/appdata/${blocker})
  else()
    file(WRITE ${folder}/appdata/${blocker} "in the way\n")
  endif()
  qel2_play(${SCRIPTS}/options.txt "with the progression ${name}" 600 --answer=Ok)
  foreach(expected "Qel2 saves: ${runs}\n" "Qel2 dialogs: ${dialogs}\n" "Qel2 menus: in MainMenu, flow MainMenu, state Main\n"
                   "Qel2 missing texts: none\n")
    if(NOT text MATCHES "${expected}")
      message(FATAL_ERROR "Qel2 with the progression ${name}: the report should hold '${expected}':\n${text}")
    endif()
  endforeach()
  message(STATUS "${name}:\n${text}")
endforeach()
