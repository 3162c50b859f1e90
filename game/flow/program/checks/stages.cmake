# Checks of the stages the modes race and of the test flag that races them: the player's car
# driven by its computer driver (--computer-drives-player, DRIVEN=ON) where a key script
# cannot steer.

# A single stage whose script touches no pedal (the committed single stage hands-off script,
# the sample rally's last stage: the mixed stage's 5 km of tarmac and gravel) still gets to
# its finish under the flag: the computer drives the player's car from the grid, and the car
# stays the player's, first on the results page with its own time (the opponents' rows beside
# it, the stage's length and surfaces from the database); the co-driver reaches every call
# point of the stage's note file in order and says each bend's call whole. Without the flag
# the run gives up waiting for the end-race page.
add_test(NAME qel2_single_stage_computer_driven
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DDRIVEN=ON -DROOT=${QEL_SAMPLE_ROOT}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/singlestagecomputerdriven -DRACE=ON
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage_hands_off.txt
                 "-DEXPECT=Qel2 inputs: [^\n]*at CarSetup, confirm BTN_start, at Game, at EndRace, pad 4:ok, at Results, pad 4:ok, at GameMode, end\n;Qel2 race finishes: car 0 in 1[4-7][0-9][.][0-9][0-9] s\n;Qel2 stage results: 4 rows, player 1, stage 0 of 1, [^\n]*final on\n;Qel2 stage results rows shown: 5057 m, tarmac 62 % and gravel 38 %: 1 player 1[4-7][0-9][.][0-9][0-9], 2 1[5-9][0-9][.][0-9]+, 3 1[5-9][0-9][.][0-9]+, 4 1[5-9][0-9][.][0-9]+\n;Qel2 race call timing: race 1: 24 of 24 points reached, 0 skipped, 20 of 20 bends' calls spoken whole, ;Qel2 menus: in MainMenu, flow MainMenu, state GameMode\n;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
