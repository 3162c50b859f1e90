# The race's picture with a new player's settings, in the game's window on a virtual X server
# (Mesa's software rasteriser), checked for what the world's effects lay over it: the gravel
# stage's haze greying the far ground and the sky over the horizon, the daylight sky brighter
# and paler on the side of the environment's sun (moved to either side), the car's tail lit by the environment's sun, the car's shadow on
# the road under it (gone with the launcher's "Dynamic Shadows" off), the motion blur (gone
# with the launcher's "Motion Blur" off), the rain's streaks, the bloom's glow, and, with the
# test stage's look switched to use them, its colour look-up's tint (warmer, no lighter) and
# its depth of field (the far road soft, the car sharp), and the meadow stage's ford mirroring
# the sky (gone with the race world's interactive water section taken out).
if(QEL_XVFB)
  add_test(NAME qel2_window_render
           COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/OnVirtualDisplay.sh ${QEL_XVFB} - $<TARGET_FILE:qel2_window_check>
                   --gtest_brief=1 --gtest_filter=WindowRender.*)
  set_tests_properties(qel2_window_render PROPERTIES TIMEOUT 900
                       ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ALSOFT_DRIVERS=null")
  qel_on_virtual_display(qel2_window_render)
endif()

# The meadow stage's ford (the committed single stage script, the meadow stage standing in
# for the road stage): the race world's interactive water section takes the ford into the
# water's simulation, draws it in every frame mirroring nine tenths of the environment's sky
# at a grazing look, and before each update the world hands it the followed car's four
# wheels (SetInteractiveWaterTarget), which press the water as the car drives through the
# ford: its waves reach the environment's deepest trough (20 cm) and rise round it.
add_test(NAME qel2_render_water_ford
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/renderwaterford
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage.txt -DSTAND_IN=MeadowStage
                 "-DEXPECT=Qel2 race world water: 1 object[(]s[)] in the simulation, drawn in [1-9][0-9]* of [1-9][0-9]* frames mirroring 0[.]90 of the sky; the followed car's wheels handed over in [1-9][0-9]+ update[(]s[)], pressing the water [1-9][0-9]+ time[(]s[)], waves from -0[.]20 to 0[.]0*[1-9][0-9]* m\n;Qel2 race finishes: car 0 in [0-9.]+ s\n;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
