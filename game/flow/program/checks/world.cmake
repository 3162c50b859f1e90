# The race world's weather and sky, raced headless on the sample: the forest stage, whose
# environment (Data/Tracks/RainEnv.xml) has a rainy climate, raced from the single stage's
# menus (the committed window race script, two seconds into the stage) on its own road in
# place of the test stage's: its scenes lay rain over every frame from the first the race
# draws, and the daylight sky stands its sun where the environment's sun stands (against the
# direction its light shines, -0.348, -0.7366, 0.58); the world's thread camera puts the
# world's camera on its targets' viewport at every synchronisation point. Its road is wet in
# every frame: two fifths darker, mirroring half of the environment's grey sky (138, 146, 156)
# at a grazing look, nine tenths of that share following the Fresnel term. The rain lays drops
# on the camera's lens in every frame drawn, short-lived (fewer than a thousand at once), and
# the race graphics' set-up hands the player's windscreen to the scene's drops once. A new
# player's launcher leaves every effect switch of the race world on.
add_test(NAME qel2_world_rain
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/worldrain
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/world_rain.txt -DDRIVEN=ON
                 "-DEXPECT=Qel2 race world wet road: wet in [1-9][0-9]* of [1-9][0-9]* frames, 0[.]40 darker, mirroring 0[.]50 of the sky [(]0[.]90 of it by the Fresnel term[)], sky 0[.]54, 0[.]57, 0[.]61\n;Qel2 race world switches: all on\n;Qel2 race world lens drops: water drawn in [1-9][0-9]* frame[(]s[)], [1-9][0-9]?[0-9]? drop[(]s[)] on the lens in the last, the cockpit's glass handed over 1 time[(]s[)]\n;Qel2 race world rain: falling in [1-9][0-9]* of [1-9][0-9]* frames; the sky's sun towards 0[.]35, 0[.]74, -0[.]58\n;Qel2 race world thread camera: the camera on its targets' viewport at [1-9][0-9]* synchronisation[(]s[)], 1024 x 576\n;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The same race on a launcher's "Settings.dat" saved with the wet effects, the dynamic shadows,
# the particles and the motion blur switched off: the switches the launcher offers reach the
# race world off, while the launcher stores the wet effects (one of its hidden switches, with
# fog, depth of field and bloom) as on whatever the file held, so the road is wet and the rain
# lays drops on the lens as for a new player.
add_test(NAME qel2_world_rain_switched_off
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/worldrainoff
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/world_rain.txt -DDRIVEN=ON "-DSWITCHES=1;1;0;1;0;0;0;1;1"
                 "-DEXPECT=Qel2 race world wet road: wet in [1-9][0-9]* of [1-9][0-9]* frames, 0[.]40 darker, mirroring 0[.]50 of the sky;Qel2 race world switches: dynamic shadows, particles, motion blur off\n;Qel2 race world lens drops: water drawn in [1-9][0-9]* frame[(]s[)], [1-9][0-9]?[0-9]? drop[(]s[)] on the lens"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
