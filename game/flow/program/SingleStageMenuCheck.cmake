# Runs Qel2 on the sample installation with a script of player inputs into the single stage
# mode: the start page, the main menu's game-mode entry, then the game-mode page's single
# stage choice, which leaves the menus (their pages closed) for the mode's own flow; there
# the car category, rally and stage pages lead, by their picks, to the start of the mode,
# which leaves for its race. A race that cannot be built is left as an error, with the
# reason on stderr and in the report, back to the mode's first page.
# SCRIPTS: the folder of the committed input scripts.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

# Into the mode, resting on its choice.
# Each run's script waits for each page and state it plays on (however long the worker's
# loading takes) and ends the run; the frame count only bounds a run that never gets there,
# which fails.
string(CONCAT to_the_mode "wait Start\n0 pad 0:start\nwait maybe:FirstBootInit\n0 pad 0:ok\nwait Main\n0 pad 0:ok\nwait GameMode\n"
                          "0 pad 0:ok\nwait Category\n")
file(WRITE ${WORK}/mode.txt "# the sample's start page, main menu, game-mode page and single stage mode\n"
                            "${to_the_mode}0 end\n")
qel2_play(${WORK}/mode.txt "into the single stage mode" 600)
if(NOT text MATCHES "Qel2 menus: in GameModeConf, flow SingleStageGameModeConf, state Category\n")
  message(FATAL_ERROR "Qel2 should leave the game-mode page for the single stage mode's flow:\n${text}")
endif()
# The menus' game-mode page goes with the menus; the mode's category page is up over its nav bar.
if(NOT text MATCHES "Qel2 pages: layer 0 DynamicMenuBarNewLayer \\(shown\\), layer 1 NavBar \\(shown\\)\n")
  message(FATAL_ERROR "Qel2 should close the game-mode page on leaving the menus for the mode's category page:\n${text}")
endif()
if(NOT text MATCHES "Qel2 inputs: at Start, pad 0:start, at FirstBootInit, pad 0:ok, at Main, pad 0:ok, at GameMode, pad 0:ok, at Category, end\n")
  message(FATAL_ERROR "Qel2 should play the script's inputs in their frames:\n${text}")
endif()
message(STATUS "${text}")

# On to the race through the category and rally pages, then the stage page's label fired
# without a stage picked: once in the race's flow, the mode's first page is waited for again.
file(WRITE ${WORK}/race.txt "${to_the_mode}0 pad 0:ok\nwait RallySel\n0 pad 0:ok\nwait StageSel\n1 label STAGE_SELECTED\nwait CarSetup\n6 confirm BTN_start\n"
                            "wait SingleStage\nwait Category\n0 end\n")
qel2_play(${WORK}/race.txt "on to the single stage race" 600)
if(NOT text MATCHES "Qel2 menus: in GameModeConf, flow SingleStageGameModeConf, state Category\n")
  message(FATAL_ERROR "Qel2 should leave a race it cannot build for the mode's first page:\n${text}")
endif()
if(NOT err MATCHES "Qel2: the race cannot be built: [^\n]+\n" OR NOT text MATCHES "FAILED race construction: ")
  message(FATAL_ERROR "Qel2 should say why the race cannot be built:\n${text}")
endif()
message(STATUS "${text}")

# The committed script: the same through the mode's pages by the keyboard (the first category,
# the first rally of the filter, the stage two below the first) and a driver on the keyboard
# (the handbrake through the count-down, then full throttle): the race is built from the
# picked stage, counts down, is driven to the finish, the loading page opened on the way out
# closes, and the mode leaves for the main menu, where the run rests a while with the
# loading mark clear.
qel2_play(${SCRIPTS}/single_stage.txt "through the single stage race" 900)
if(NOT text MATCHES "at Category, pad 4:ok, at RallySel, pad 4:ok, at StageSel, pad 4:down, pad 4:down, pad 4:ok")
  message(FATAL_ERROR "Qel2 should play the script's pad steps on the mode's pages:\n${text}")
endif()
if(text MATCHES "race cannot be built")
  message(FATAL_ERROR "Qel2 should build the race of the chosen stage:\n${text}")
endif()
# The pages' picks took the run there, no label of the script's.
if(NOT text MATCHES "Qel2 labels: [^\n]*SSTAGE_SELECTED, [^\n]*CATEGORY_SELECTED, RALLY_SELECTED, STAGE_SELECTED[,\n]")
  message(FATAL_ERROR "Qel2 should go to the race by the pages' own labels:\n${text}")
endif()
# The set-up overview, left by the pad's back, gives the race the stage's ideal set-up
# unchanged (the stock tarmac set-up).
if(NOT text MATCHES "Qel2 pages shown: [^\n]*StageSel, CarSetup, " OR
   NOT text MATCHES "Qel2 race car set-up: Brakes 5, Springs 2\n")
  message(FATAL_ERROR "Qel2 should race the stage's ideal set-up past the set-up overview:\n${text}")
endif()
# Every state of the race flow in its order: built, started, raced, finished, left.
if(NOT text MATCHES "Qel2 race states: SingleStage/LoadingIn, SingleStage/Init, SingleStage/Pending, SingleStage/LoadingInDone, SingleStage/Prepare, SingleStage/Start, SingleStage/Game, SingleStage/FinishLine, SingleStage/EndRace, SingleStage/Victory, SingleStage/Results, SingleStage/LoadingOut, SingleStage/Exit, SingleStage/LoadingOutDone, SingleStage/Leave")
  message(FATAL_ERROR "Qel2 should run the single stage's race from its start to its finish and leave it:\n${text}")
endif()
# After the finish the end-race page tells the player his place in the game's words, the
# stage won alone; its "Continue" leads to the victory page, which the state leaves after
# its while (2 s: 50 frames), for the stage results page.
if(NOT text MATCHES "Qel2 end race: 1st place, first place\n")
  message(FATAL_ERROR "Qel2's end-race page should show the player's first place:\n${text}")
endif()
# The page's own labels show what the shared data view holds: the place, no time-attack
# time, no objective.
if(NOT text MATCHES "Qel2 end race labels: TXT_position 1st, TXT_position_text place, TXT_time hidden, TXT_objective hidden\n")
  message(FATAL_ERROR "Qel2's end-race page should show the place in its own labels, the time and objective hidden:\n${text}")
endif()
if(NOT text MATCHES "Qel2 in-race pages: EndRace [0-9]+ frames, StageResults [0-9]+ frames, Victory ([0-9]+) frames\n" OR CMAKE_MATCH_1 LESS 40)
  message(FATAL_ERROR "Qel2 should show the end-race page, then the victory page a while:\n${text}")
endif()
if(NOT text MATCHES "Qel2 labels: [^\n]*GOTO_FINISH_LINE, FINISHED, VICTORY, PROCEED[,\n]")
  message(FATAL_ERROR "Qel2's end-race page should lead on to the victory page after the win:\n${text}")
endif()
# The race's HUD over its racing frames: the base overprint, the single stage's own, the
# start lights, the car's gauge and the respawn page are open in every one of them, and the
# two overprints and the rev gauge (the player's display options show it) are drawn while
# the HUD is shown.
if(NOT text MATCHES "Qel2 race HUD in Game \\(([0-9]+) frames\\): ([^\n]+)\n")
  message(FATAL_ERROR "Qel2 should report the race's HUD:\n${text}")
endif()
set(hud_frames ${CMAKE_MATCH_1})
set(hud "${CMAKE_MATCH_2}")
foreach(movie base_overprint SS_overprint semaphore_lights rpm_gauge respawn)
  if(NOT hud MATCHES "(^|, )${movie} open ${hud_frames} drawn ([0-9]+)(,|$)")
    message(FATAL_ERROR "Qel2's race should show '${movie}' in each of its ${hud_frames} racing frames:\n${hud}")
  endif()
  # Kept before the next match, which resets the matched groups.
  set(drawn ${CMAKE_MATCH_2})
  if(movie MATCHES "overprint|rpm_gauge" AND drawn LESS 1)
    message(FATAL_ERROR "Qel2's race should draw '${movie}':\n${hud}")
  endif()
endforeach()
# The track maps of the base overprint (the sample's options ask for the map, directional
# assistance 1) and of the navigator found the test stage's map picture in its set
# ("GfxPak\\TestStageMap.lib") and were drawn through the UI renderer once in every racing
# frame; the count the map keeps has its draws in the frames before the racing and after
# too, so it is at least that.
if(NOT text MATCHES "Qel2 race track maps: ([^\n]+)\n")
  message(FATAL_ERROR "Qel2 should report the race's track maps:\n${text}")
endif()
set(maps "${CMAKE_MATCH_1}")
foreach(movie base_overprint navigator_map)
  if(NOT maps MATCHES "(^|, )${movie} picture yes drawn in ([0-9]+) racing frames, ([0-9]+) times, ([0-9]+) in all(,|$)")
    message(FATAL_ERROR "Qel2's '${movie}' should show the stage's map picture:\n${maps}")
  endif()
  if(NOT CMAKE_MATCH_2 EQUAL hud_frames OR NOT CMAKE_MATCH_3 EQUAL hud_frames OR CMAKE_MATCH_4 LESS CMAKE_MATCH_3)
    message(FATAL_ERROR "Qel2's '${movie}' should draw its track map once in each of its ${hud_frames} racing frames:\n${maps}")
  endif()
  if(movie STREQUAL "navigator_map")
    set(navigator_map_draws ${CMAKE_MATCH_3})
  endif()
endforeach()
# The navigator's screen is the 128 x 128 texture "GPS" of its world, seen through an engine
# camera (class 0x31CE52B8); the map's two strips (its fading frame, its centre) are two
# draws of the map picture into it for each draw of the map in the racing frames.
if(NOT text MATCHES "Qel2 race navigator target: GPS 128x128 through camera class 0x31CE52B8, drawn into by navigator_map, in ([0-9]+) racing frames, ([0-9]+) draws, ([0-9]+) of the map picture\n")
  message(FATAL_ERROR "Qel2 should report the navigator's screen:\n${text}")
endif()
math(EXPR two_strips "2 * ${navigator_map_draws}")
if(NOT CMAKE_MATCH_1 EQUAL hud_frames OR NOT CMAKE_MATCH_3 EQUAL two_strips)
  message(FATAL_ERROR "Qel2's navigator should draw the map picture twice into its screen for each of its ${navigator_map_draws} map draws, in each of the ${hud_frames} racing frames:\n${text}")
endif()
# Both maps place the car by the test stage's map description (Data\Tracks\TestStage\TestStage):
# 0.6375 map units a metre (1.569 m a unit), the road's centre line up the picture's middle,
# the car's texture coordinate climbing from the grid (z 14: 0.285) to past the finish
# (z 190: 0.725). The identity would read 1.000 m a unit and a car at -0.008 across.
foreach(movie base_overprint navigator_map)
  if(NOT text MATCHES "Qel2 race track map places: ([^\n]*; )?${movie} 1\\.569 m per map unit, car across at 0\\.49[0-9], up from 0\\.28[0-9] to 0\\.7[2-4][0-9](;|\n)")
    message(FATAL_ERROR "Qel2's '${movie}' should place the car by the test stage's map description:\n${text}")
  endif()
endforeach()
# The race's engine cameras come from the engine's object manager by the camera class: by
# the first racing frame the race's world, its scenes and their render sections have made
# theirs through it (the shadow section its light's camera, the terrain section its culling
# camera), besides the UI's 2D camera. Made
# directly they would not count. The run makes the same eleven every time (the count is taken on
# the first racing frame, after every loading step): one more or one fewer is a camera made or
# lost on the way.
if(NOT text MATCHES "Qel2 race cameras: ([0-9]+) made by the engine's object manager as class 0x31CE52B8 by the first racing frame
")
  message(FATAL_ERROR "Qel2 should report the race's cameras and their class:
${text}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL 11)
  message(FATAL_ERROR "Qel2's race should take its eleven cameras from the engine's object manager (${CMAKE_MATCH_1} made):
${text}")
endif()
# The test stage is some 200 m: driven at full throttle it takes some 10 s.
if(NOT text MATCHES "Qel2 race finishes: car 0 in ([0-9]+)\\.[0-9][0-9] s\n")
  message(FATAL_ERROR "Qel2 should see the player's car finish:\n${text}")
endif()
if(CMAKE_MATCH_1 LESS 5 OR CMAKE_MATCH_1 GREATER 30)
  message(FATAL_ERROR "Qel2's player should drive the stage in 5 to 30 s:\n${text}")
endif()
# Back in the menus, their frames no longer slowed by a loading mark left set.
if(NOT text MATCHES "Qel2 menus: in MainMenu, flow MainMenu, state GameMode\n")
  message(FATAL_ERROR "Qel2 should come back from the race to the menus' game-mode page:\n${text}")
endif()
# (The wall time the frames took is said too; what is checked is that none of them waited
# for the mark, which does not depend on how busy the machine is.)
if(NOT text MATCHES "Qel2 loading mark: clear; the last 30 frames took [0-9]+\\.[0-9] ms each, 0 of them waited for the mark\n")
  message(FATAL_ERROR "Qel2 should rest in the menus with the loading mark clear, no menu frame waiting for it:\n${text}")
endif()
# What the render device drew, read each frame: every frame of the racing, from its start to
# the finish, begins the race world's scenes seen through the race camera (behind and above
# the car, following it) and draws the car's body and its four wheels at the physics wheels,
# turning; the menus' frames see the showroom through its camera.
if(NOT text MATCHES "Qel2 race frames drawn ([0-9]+) of ([0-9]+), camera, car objects ([0-9]+)\n")
  message(FATAL_ERROR "Qel2 should report the race frames it drew:\n${text}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2 OR CMAKE_MATCH_2 LESS 100 OR CMAKE_MATCH_3 LESS 5)
  message(FATAL_ERROR "Qel2 should draw every race frame with the race world, its camera and the car's five objects:\n${text}")
endif()
if(NOT text MATCHES "Qel2 race frames with the car's wheels at its physics wheels: ([0-9]+) of ([0-9]+)\n")
  message(FATAL_ERROR "Qel2 should report where the car's wheels were drawn:\n${text}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2 OR CMAKE_MATCH_2 LESS 100)
  message(FATAL_ERROR "Qel2 should draw the car's wheels at its physics wheels in every race frame:\n${text}")
endif()
# What the race world's sections drew in the last racing frame, each object once: the stage's
# geometry, the car's meshes (its body's parts, and at each wheel the tyre and the rim of the
# stage's surface, which every frame's check holds it to) in the priority section the race's
# set-up handed them to from the cars' own section (which draws none then), the same meshes
# again into the shadow map but those whose shadows can fall on none of its cascades' slices
# of the view (the car's parts out of the view's reach there: never more than the car has, and
# most of them), and the objects of no section (the sky is the daylight model's, which draws
# no objects; the dome's section is not drawn).
if(NOT text MATCHES "Qel2 race objects drawn by section in the last frame: Static [1-9][0-9]*, Cars 0, OpaqueDynamicSection ([1-9][0-9]*), Shadows ([1-9][0-9]*), RenderSectionNoFlag [1-9][0-9]*\n")
  message(FATAL_ERROR "Qel2 should report what each section of the race world drew:\n${text}")
endif()
math(EXPR _shadow_most "${CMAKE_MATCH_1}" )
math(EXPR _shadow_least "${CMAKE_MATCH_1} / 2")
if(CMAKE_MATCH_2 GREATER _shadow_most OR CMAKE_MATCH_2 LESS _shadow_least)
  message(FATAL_ERROR "Qel2's shadow map should take the cars' meshes whose shadows can fall in view:\n${text}")
endif()
# Every race frame the world's effects focus on the player's car: the car driven up the stage
# hands its speed to the race camera's motion blur.
if(NOT text MATCHES "Qel2 race camera focus: the player's car in ([0-9]+) of ([0-9]+) frames, its motion blur's target at most ([0-9]+)\\.([0-9]) m/s\n")
  message(FATAL_ERROR "Qel2 should report what the race world's effects focused on:\n${text}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2 OR CMAKE_MATCH_2 LESS 100 OR CMAKE_MATCH_3 LESS 5)
  message(FATAL_ERROR "Qel2 should focus every race frame on the player's car, moving at least 5 m/s:\n${text}")
endif()
# A race frame drawn in full draws the race's daylight sky (the sky model's effect) and its
# ground painted vertex by vertex, beside the car's one-colour parts (lit by the light probes
# along the stage, the probed technique).
if(NOT text MATCHES "Qel2 race frame effects: ([^\n]+)\n")
  message(FATAL_ERROR "Qel2 should report the effects a race frame drew with:\n${text}")
endif()
set(effects "${CMAKE_MATCH_1}")
foreach(drawn "Generic.fx Probed" "SkyModel.fx SkyLight_Render" "Generic.fx VertexColour")
  if(NOT effects MATCHES "(^|, )${drawn}(,|$)")
    message(FATAL_ERROR "Qel2's race frame should draw with ${drawn}, not only ${effects}:\n${text}")
  endif()
endforeach()
if(NOT text MATCHES "Qel2 menu frames drawn ([0-9]+) of ([0-9]+), showroom camera\n")
  message(FATAL_ERROR "Qel2 should report the menu frames it drew:\n${text}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2 OR CMAKE_MATCH_2 LESS 1)
  message(FATAL_ERROR "Qel2 should draw the menu scene through the showroom camera:\n${text}")
endif()
# What the race sounded like, read each racing frame on the sound device: the player's car
# was heard (its engine's idle and load loops, its tyres on the tarmac), the co-driver called each of the
# stage's four call points, in stage order, the first ahead of its corner (by 25 m), the
# reverb zones came in, and the listener stood in every frame where its view places it (the
# outside views' ears at the listener's preset point on the car) with the player's car in the
# engine's hearing range (50 m).
if(NOT text MATCHES "Qel2 race sound: ([0-9]+) racing frames, up to [0-9]+ voices alive, voices played ([^\n]+)\n" OR CMAKE_MATCH_1 LESS 100)
  message(FATAL_ERROR "Qel2 should report the sounds of the race's frames:\n${text}")
endif()
set(voices "${CMAKE_MATCH_2}")
foreach(voice Idle Low Mid High Tarmac)
  if(NOT voices MATCHES "(^|, )${voice}(,|$)")
    message(FATAL_ERROR "Qel2's race should play the car's '${voice}' sound, not only ${voices}:\n${text}")
  endif()
endforeach()
if(NOT text MATCHES "Qel2 race calls: L4 Long at ([0-9]+)\\.[0-9] m, TIME at [0-9.]+ m, R3 Caution at [0-9.]+ m, Over Finish at [0-9.]+ m\n")
  message(FATAL_ERROR "Qel2's co-driver should call each of the stage's notes, in stage order:\n${text}")
endif()
if(CMAKE_MATCH_1 GREATER 24)
  message(FATAL_ERROR "Qel2's co-driver should call the first corner ahead of it:\n${text}")
endif()
# ... and spoke: the report gives each call the co-driver's waves that started after it, the
# first call's first word its own, every wave as long as a spoken word. A crash or split comment
# may come between the words, never instead of one: every call's words are heard, in order.
if(NOT text MATCHES "Qel2 race call waves: L4 Long: L4 [01]\\.[0-9][0-9] s[^\n]*; TIME: [^\n]*; R3 Caution: [^\n]*; Over Finish: [^\n]*\n")
  message(FATAL_ERROR "Qel2 should report the waves the co-driver's calls played, the first call's word first:\n${text}")
endif()
string(REGEX MATCH "Qel2 race call waves: [^\n]*" waves "${text}")
set(said "")
foreach(word L4 Long R3 Caution Over Finish)
  string(APPEND said "[:,] ${word} [0-9]+\\.[0-9][0-9] s[^\n]*")
endforeach()
if(NOT waves MATCHES "${said}$")
  message(FATAL_ERROR "Qel2's co-driver should say every word of every call (left four, long, right three, caution, over, finish), in order:\n${text}")
endif()
string(REGEX MATCHALL "[A-Za-z0-9]+ [0-9]+\\.[0-9][0-9] s" played "${waves}")
foreach(wave IN LISTS played)
  if(NOT wave MATCHES " (0\\.(1[5-9]|[2-9][0-9])|1\\.([0-4][0-9]|50)) s$")
    message(FATAL_ERROR "the co-driver's wave ${wave} is no spoken word's length:\n${waves}")
  endif()
endforeach()
if(NOT text MATCHES "Qel2 race reverb: [^\n]*[A-Za-z]+ at [0-9.]+ m")
  message(FATAL_ERROR "Qel2 should play the stage's reverb zones:\n${text}")
endif()
if(NOT text MATCHES "Qel2 race listener: at most ([0-9]+\\.[0-9]+) m from where its view places it \\(([0-9]+) frames off it[^\n]*, ([0-9]+)\\.[0-9] m from the player's car\n")
  message(FATAL_ERROR "Qel2 should report where the race's listener stood:\n${text}")
endif()
if(CMAKE_MATCH_1 GREATER 0.01 OR NOT CMAKE_MATCH_2 EQUAL 0 OR CMAKE_MATCH_3 GREATER 49)
  message(FATAL_ERROR "Qel2's listener should stand where its view places it, the player's car within hearing:\n${text}")
endif()
# What holds for the race of any mode holds here too (the cars' sound data fitting their
# cars, no file missing).
qel2_check_race_on_the_way("${text}" "through the single stage race")
message(STATUS "${text}")
