# The sample's cars, stages and scenery reaching what the libraries hold for them, each
# run in the game's own program on the sample installation.

# The S2, the sample's turbo car (the committed career turbo car script): bought in the
# career's shop, chosen on the pre-race page's car page and raced on the Ardena cup rally's
# first stage by the keyboard. Its turbo charger gives the engine more than the throttle's own
# (up to 110 % at the turbine's top speed), its anti-lag holds the exhaust up while the
# throttle is off and flames (pops) above 3000 rpm, the engine's anti-lag bangs and the
# turbine's whistles and dump valve play through the sound library.
add_test(NAME qel2_reached_turbo_car
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/reachedturbocar
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/career_turbo_car.txt -DANSWER=YES,Ok -DRACE=ON
                 "-DEXPECT=Qel2 race player car: Ardena S2\n;Qel2 menus: in Race, flow CareerRally, state EndRace\n;Qel2 race sound: [^\n]*voices played [^\n]*Antilag[12][^\n]*Spool[^\n]*Whine\n;Qel2 turbo: race 1: turbo boost 1[.]0[1-9], turbine [5-9][0-9] % of 150000 rpm, anti-lag [1-9][0-9]* frames, anti-lag pops [1-9][0-9]*, turbine heard Spool, Valve, Whine\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The loop stage's after-effect time line (the committed career rookie super special script,
# which races the loop's two laps): the stage's scene names its node file, built by afxtool
# from LoopStageAfx_AB.sba.txt; the race's cameras read its four nodes (and add the lap's end),
# publish the time line while their camera is the current one, and sample it along the lap:
# the grading darkens on the back of the loop (exposure times 0.8 at 400 m) and comes back.
# The same run shows the loop's banners (its centre line's "dress flags 1"): at the start
# gates, on either side of the road, a cloth hung between two poles, made as the cars near
# them, settled and drawn, and not torn (the cars pass between them).
add_test(NAME qel2_reached_stage_time_line
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/reachedstagetimeline
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/career_rookie_sss.txt -DANSWER=Ok
                 "-DEXPECT=Qel2 race finishes: [^\n]*car 0 in [0-9.]+ s after 2 laps[^\n]*\n;Qel2 after-effect time line: race 1: Data\\\\Tracks\\\\LoopStage\\\\LoopStageAfx_AB[.]sba, 5 nodes, [1-9][0-9]+ frames, up to node [45], exposure 0[.][0-9][0-9] to 1[.][0-9][0-9]\n;Qel2 cloth: [^\n]*race 4: 2 cloth\\(s\\) made, [0-9]+ frames simulated, [0-9]+ particles stepped, 0 torn, up to 2 strip\\(s\\) drawn;[^\n]*\n;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The label over the followed car (the committed single stage hands-off script, the computer
# driving the player's car): the race's 3D overprint reads its page list, the label's page
# and its font; the page rides 1.8 m over the car and its glyph quads ("QEL", three) are in
# the frames the render side plays.
add_test(NAME qel2_reached_car_labels
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DDRIVEN=ON -DROOT=${QEL_SAMPLE_ROOT}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/reachedcarlabels
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage_hands_off.txt
                 "-DEXPECT=Qel2 race finishes: car 0 in [0-9.]+ s\n;Qel2 labels drawn: race 1: 1 page\\(s\\), [1-9][0-9]+ frames, up to 3 quads, 1[.]80 m over the car\n;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The tape across the test stage (the committed career turbo car script, whose three races
# run up the test stage): its two fence posts are cloth poles ("PhyClothType" "Strip1"), so
# each race's physics hangs the tape between them, simulates its points, the car tears it
# driving through, and the cloth graphics draw its strip.
add_test(NAME qel2_reached_stage_cloth
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/reachedstagecloth
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/career_turbo_car.txt -DANSWER=YES,Ok
                 "-DEXPECT=Qel2 cloth: race 1: 1 cloth\\(s\\) made, [1-9][0-9]+ frames simulated, [1-9][0-9]+ particles stepped, 1 torn, up to 1 strip\\(s\\) drawn; race 2: [^;\n]*1 torn[^;\n]*; race 3: 1 cloth\\(s\\) made, [1-9][0-9]+ frames simulated, [1-9][0-9]+ particles stepped, 1 torn, up to 1 strip\\(s\\) drawn\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The sample car's antenna, driver and pedals (the committed single stage hands-off script,
# the computer driving the player's car up the stage): the antenna on the car's boot lid
# sways on its spring as the car's physics steps, and its drawn bones follow the rod; the
# driver's inverse kinematics bends both arms so that the drawn wrists hold the steering
# wheel's two hand places as the wheel turns, and the crew's meshes (the driver's torso, head
# and arms on those bones, the co-driver's torso and head on his seat: eight pieces, drawn
# in the picture and in the shadow map) are drawn; the crew's animation lists (the driver's 14
# clips in 13 categories, the co-driver's 9 in 7) come from their crew type, the clips from
# the crew's animation archive, and the crew's behaviours play the bumps and the co-driver's
# reactions to the pace notes he reads; the cockpit's levers behaviour swings the brake
# pedal with the car's brake (the computer driver keeps the clutch out: qel2_reached_car_clutch
# sees the clutch pedal).
add_test(NAME qel2_reached_car_behaviours
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DDRIVEN=ON -DROOT=${QEL_SAMPLE_ROOT}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/reachedcarbehaviours
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage_hands_off.txt
                 "-DEXPECT=Qel2 race finishes: car 0 in [0-9.]+ s\n;Qel2 antenna: race 1: 1 antenna\\(s\\), [1-9][0-9]+ frames, swayed over 2 degrees in [1-9][0-9]+ \\(up to [1-9][0-9]*\\), its top bone along the rod in [1-9][0-9]+ \\((9[0-9]|100) %\\)\n;Qel2 crew: race 1: the driver.s arms posed in [1-9][0-9]+ frames, hands on the wheel in [1-9][0-9]+ \\((9[5-9]|100) %\\), the wheel turned up to [1-9][0-9]*[.][0-9] degrees, the crew.s meshes drawn in [1-9][0-9]+ frames \\(up to 16 pieces\\)\n;Qel2 crew animations: race 1: driver 14 clip\\(s\\) in 13 categories, co-driver 9 in 7; bumps [1-9][0-9]*, crashes [0-9]+, pace-note reactions [1-9][0-9]*\n;Qel2 pedals: race 1: clutch up to 0[.]0 degrees, brake up to [1-3][0-9][.][0-9] degrees\n;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The test stage's roadside scenery (the committed career turbo car script, whose three races
# run up the test stage): its scene includes TestStageScenery.scene.xml, whose 36 firs and 60
# road posts are two instanced objects; the world archive builds them as instancing models,
# the race world's stage section takes them, and each frame draws every copy from their
# instance streams: 36 trunks, 36 crowns and 60 posts, 132 copies.
add_test(NAME qel2_reached_stage_instances
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/reachedstageinstances
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/career_turbo_car.txt -DANSWER=YES,Ok
                 "-DEXPECT=Qel2 instances drawn: race 1: 2 instanced object\\(s\\) of 96 instance\\(s\\), [1-9][0-9]+ frames, up to 132 instances a frame; race 2: 2 instanced object\\(s\\) of 96 instance\\(s\\), [1-9][0-9]+ frames, up to 132 instances a frame; race 3: 2 instanced object\\(s\\) of 96 instance\\(s\\), [1-9][0-9]+ frames, up to 132 instances a frame\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The meadow stage's height-map ground (the committed single stage script, the meadow stage
# standing in for the road stage): its ground description (MeadowStage.hmt.txt) is built
# into MeadowStage.hmt by adjtool; the race loads it as its track surface and the car's
# wheels follow it up the stage, on the road's gravel, the ground climbing as the line does.
add_test(NAME qel2_reached_height_map_stage
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/reachedheightmapstage
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage.txt -DSTAND_IN=MeadowStage
                 "-DEXPECT=Qel2 terrain: race 1: height map 100 x 210 samples, 2 surface\\(s\\), followed in [1-9][0-9]+ frames, GRAVEL [1-9][0-9]+, heights -?[0-9][.][0-9][0-9] to [1-9][.][0-9][0-9] m\n;Qel2 race finishes: car 0 in [0-9.]+ s\n;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The clutch pedal (the committed single stage script, the player on the keyboard up the test
# stage): the race holds the player's car at the start with the clutch in and the rear brake
# on through the count-down, and the cockpit's levers behaviour swings the clutch pedal with
# the clutch (30 degrees, full) as it swings the brake pedal with the brake. (A computer
# driver's own clutch stays out, so the hands-off run above sees none.)
add_test(NAME qel2_reached_car_clutch
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/reachedcarclutch
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage.txt
                 "-DEXPECT=Qel2 race finishes: car 0 in [0-9.]+ s\n;Qel2 pedals: race 1: clutch up to 30[.]0 degrees, brake up to [1-3][0-9][.][0-9] degrees\n;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
