# The race's picture with a new player's settings, in the game's window on a virtual X server
# (Mesa's software rasteriser), checked for what the world's effects lay over it: the gravel
# stage's haze greying the far ground and the sky over the horizon, the daylight sky brighter
# and paler on the side of the environment's sun (moved to either side), the car's tail lit by the environment's sun, the car's shadow on
# the road under it (gone with the launcher's "Dynamic Shadows" off), the motion blur (gone
# with the launcher's "Motion Blur" off), the rain's streaks, the bloom's glow, and, with the
# test stage's look switched to use them, its colour look-up's tint (warmer, no lighter) and
# its depth of field (the far road soft, the car sharp).
if(QEL_XVFB)
  add_test(NAME qel2_window_render
           COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/OnVirtualDisplay.sh ${QEL_XVFB} - $<TARGET_FILE:qel2_window_check>
                   --gtest_brief=1 --gtest_filter=WindowRender.*)
  set_tests_properties(qel2_window_render PROPERTIES TIMEOUT 900
                       ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ALSOFT_DRIVERS=null")
  qel_on_virtual_display(qel2_window_render)
endif()
