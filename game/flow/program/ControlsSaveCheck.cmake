# Runs Qel2 twice on the sample installation in one save folder of the check's own. The first
# run plays the committed controls script: accelerating is given the key A, which shifted up,
# so shifting up takes accelerating's UP; the change is kept and the options left, which saves
# the progression with the game settings' controls. The second run only starts (by the
# keyboard, which then drives) and rests on the main menu: the driving keys it reports are
# the ones the first run saved.
# SCRIPT: the controls script.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

set(swapped "Qel2 controls: keyboard, INPUT_ACCELERATE A, [^\n]*INPUT_SHIFTUP UP[,\n]")
qel2_play(${SCRIPT} "with ${SCRIPT}" 900)
foreach(expected
        "Qel2 labels: [^\n]*OPTIONS, CONTROLLER_OPTIONS, SAVE, BACK, BACK, event OPTIONS_EXIT, SAVE_GoToSaveOptions, PROCEED_MC, event GAMEPROGRESSION_SAVE, GoToMainMenu\n"
        "Qel2 pages shown: [^\n]*Options, ControllerOptions[^\n]*"
        "Qel2 saves: LoadProgression SKIPPED, FirstSave SUCCESS, SaveOptions SUCCESS\n"
        "Qel2 missing texts: none\n"
        "Qel2 inputs: [^\n]*, end\n"
        "${swapped}")
  if(NOT text MATCHES "${expected}")
    message(FATAL_ERROR "Qel2 with ${SCRIPT} should report '${expected}':\n${text}")
  endif()
endforeach()
qel2_expect_saved_progression()
message(STATUS "${text}")

qel2_rest_with_saved_progression(4)
if(NOT text MATCHES "${swapped}")
  message(FATAL_ERROR "Qel2 should drive with the keys the first run saved ('${swapped}'):\n${text}")
endif()
message(STATUS "${text}")
