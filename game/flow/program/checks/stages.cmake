# Checks of the stages the modes race and of the test flag that races them: the player's car
# driven by its computer driver (--computer-drives-player, DRIVEN=ON) where a key script
# cannot steer.

# A single stage whose script touches no pedal (the committed single stage hands-off script,
# the sample rally's last stage: the mixed stage's 5 km of tarmac and gravel) still gets to
# its finish under the flag: the computer drives the player's car from the grid, and the car
# stays the player's, first on the results page with its own time (the opponents' rows beside
# it, the stage's length and surfaces from the database); the co-driver reaches every call
# point of the stage's note file in order and says each bend's call whole, each call's words
# ending before the bend it names at the car's speed. Without the flag the run gives up
# waiting for the end-race page.
add_test(NAME qel2_single_stage_computer_driven
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DDRIVEN=ON -DROOT=${QEL_SAMPLE_ROOT}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/singlestagecomputerdriven -DRACE=ON
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage_hands_off.txt
                 "-DEXPECT=Qel2 inputs: [^\n]*at CarSetup, confirm BTN_start, at Game, at EndRace, pad 4:ok, at Results, pad 4:ok, at GameMode, end\n;Qel2 race finishes: car 0 in 1[4-7][0-9][.][0-9][0-9] s\n;Qel2 stage results: 4 rows, player 1, stage 0 of 1, [^\n]*final on\n;Qel2 stage results rows shown: 5057 m, tarmac 64 % and gravel 36 %: 1 player 1[4-7][0-9][.][0-9][0-9], 2 1[5-9][0-9][.][0-9]+, 3 1[5-9][0-9][.][0-9]+, 4 1[5-9][0-9][.][0-9]+\n;Qel2 race call timing: race 1: 24 of 24 points reached, 0 skipped, 20 of 20 bends' calls spoken whole, 0 ending past their bends, ;Qel2 menus: in MainMenu, flow MainMenu, state GameMode\n;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The sample rally's first stage, the hill stage's 10.1 km of tarmac (the committed single
# stage hands-off first script), under the flag: the stage's length and surface on the
# results page, the player's computer driver within a few seconds of the reference time the
# simulated opponents are drawn from (about 290 s), their times behind his; the co-driver
# reaches every call point in order (the finish's too), says each bend's call whole and
# ends each before its bend. (The race's wrong-way test once held the car's heading to the
# line's direction where the car was seated, the start's straight: round the stage's bends
# the car was taken for one driving the wrong way, the co-driver said so and held his notes,
# and one call came 145 m late, past its bend, and the finish's none.)
add_test(NAME qel2_single_stage_hill_computer_driven
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DDRIVEN=ON -DROOT=${QEL_SAMPLE_ROOT}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/singlestagehillcomputerdriven -DRACE=ON
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage_hands_off_first.txt
                 "-DEXPECT=Qel2 race finishes: car 0 in 2[7-9][0-9][.][0-9][0-9] s\n;Qel2 stage results: 4 rows, player 1, stage 0 of 1, [^\n]*final on\n;Qel2 stage results rows shown: 10113 m, tarmac 100 %: 1 player 2[7-9][0-9][.][0-9][0-9], 2 (29[0-9]|3[0-4][0-9])[.][0-9]+, 3 (29[0-9]|3[0-4][0-9])[.][0-9]+, 4 (29[0-9]|3[0-4][0-9])[.][0-9]+\n;Qel2 race call timing: race 1: 38 of 38 points reached, 0 skipped, 35 of 35 bends' calls spoken whole, 0 ending past their bends, ;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
