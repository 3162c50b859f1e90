# Runs Qel2 on the sample installation with a script of player inputs into the single stage
# mode: the start page, the main menu's game-mode entry, then the game-mode page's single
# stage choice, which leaves the menus (their pages closed) for the mode's own flow; there
# "START" starts the mode, which leaves for its race. A race that cannot be built is left as
# an error, with the reason on stderr and in the report, back to the mode's stage choice.
# SCRIPTS: the folder of the committed input scripts.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

# Into the mode, resting on its choice.
# Each run's script waits for each page and state it plays on (however long the worker's
# loading takes) and ends the run; the frame count only bounds a run that never gets there,
# which fails.
string(CONCAT to_the_mode "wait Start\n0 pad 0:start\nwait MainMenu\n0 pad 0:ok\nwait GameMode\n"
                          "0 pad 0:ok\nwait Choice\n")
file(WRITE ${WORK}/mode.txt "# the sample's start page, main menu, game-mode page and single stage mode\n"
                            "${to_the_mode}0 end\n")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --report --no-window
                        --input-script=${WORK}/mode.txt
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
set(text "${text}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 into the single stage mode ended with ${code}:\n${text}")
endif()
if(NOT text MATCHES "Qel2 menus: in GameModeConf, flow SingleStageGameModeConf, state Choice\n")
  message(FATAL_ERROR "Qel2 should leave the game-mode page for the single stage mode's flow:\n${text}")
endif()
# The menus' pages and their nav bar go with the menus; the mode's start page is up.
if(NOT text MATCHES "Qel2 pages: layer 0 SingleStageChoice \\(shown\\)\n")
  message(FATAL_ERROR "Qel2 should close the game-mode page and the nav bar on leaving the menus for the mode's page:\n${text}")
endif()
if(NOT text MATCHES "Qel2 inputs: at Start, pad 0:start, at MainMenu, pad 0:ok, at GameMode, pad 0:ok, at Choice, end\n")
  message(FATAL_ERROR "Qel2 should play the script's inputs in their frames:\n${text}")
endif()
message(STATUS "${text}")

# On to the race by a confirm on the start page's drive button (below its back button), without the
# choices: once in the race's flow, the mode's choice is waited for again.
file(WRITE ${WORK}/race.txt "${to_the_mode}1 confirm BTN_icon_01\nwait SingleStage\nwait Choice\n0 end\n")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --report --no-window
                        --input-script=${WORK}/race.txt
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
set(text "${text}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 on to the single stage race ended with ${code}:\n${text}")
endif()
if(NOT text MATCHES "Qel2 menus: in GameModeConf, flow SingleStageGameModeConf, state Choice\n")
  message(FATAL_ERROR "Qel2 should leave a race it cannot build for the mode's stage choice:\n${text}")
endif()
if(NOT err MATCHES "Qel2: the race cannot be built: [^\n]+\n" OR NOT text MATCHES "FAILED race construction: ")
  message(FATAL_ERROR "Qel2 should say why the race cannot be built:\n${text}")
endif()
message(STATUS "${text}")

# The committed script: the same with the choices the mode's selection pages would make (one
# player, the sample's category and driver, the test stage) and a driver on the keyboard (the
# handbrake through the count-down, then full throttle): the race is built from the sample
# stage, counts down, is driven to the finish, the loading page opened on the way out closes,
# and the mode leaves for the main menu, where the run rests a while with the loading mark clear.
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --report --no-window
                        --input-script=${SCRIPTS}/single_stage.txt
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 900)
set(text "${text}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 through the single stage race ended with ${code}:\n${text}")
endif()
if(NOT text MATCHES "choose players:1, choose category:QEL, choose driver:PILOT_AUBERT, choose track:TRACK_TEST_UP")
  message(FATAL_ERROR "Qel2 should hand the script's choices to the single stage mode:\n${text}")
endif()
if(text MATCHES "race cannot be built")
  message(FATAL_ERROR "Qel2 should build the race of the chosen stage:\n${text}")
endif()
# The pages' buttons took the run there, no label of the script's.
if(NOT text MATCHES "Qel2 labels: [^\n]*SSTAGE_SELECTED[^\n]*, START[,\n]")
  message(FATAL_ERROR "Qel2 should go to the race by the pages' own labels:\n${text}")
endif()
# Every state of the race flow in its order: built, started, raced, finished, left.
if(NOT text MATCHES "Qel2 race states: SingleStage/LoadingIn, SingleStage/Init, SingleStage/Pending, SingleStage/LoadingInDone, SingleStage/Prepare, SingleStage/Start, SingleStage/Game, SingleStage/FinishLine, SingleStage/LoadingOut, SingleStage/Exit, SingleStage/LoadingOutDone, SingleStage/Leave")
  message(FATAL_ERROR "Qel2 should run the single stage's race from its start to its finish and leave it:\n${text}")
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
if(NOT text MATCHES "Qel2 loading mark: clear; the last 30 frames took ([0-9]+)\\.[0-9] ms each\n")
  message(FATAL_ERROR "Qel2 should rest in the menus with the loading mark clear:\n${text}")
endif()
if(NOT CMAKE_MATCH_1 LESS 10)
  message(FATAL_ERROR "Qel2's menu frames should not wait 10 ms each:\n${text}")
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
if(NOT text MATCHES "Qel2 menu frames drawn ([0-9]+) of ([0-9]+), showroom camera\n")
  message(FATAL_ERROR "Qel2 should report the menu frames it drew:\n${text}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2 OR CMAKE_MATCH_2 LESS 1)
  message(FATAL_ERROR "Qel2 should draw the menu scene through the showroom camera:\n${text}")
endif()
if(text MATCHES "IOError")
  message(FATAL_ERROR "Qel2's race should read no file it cannot find:\n${text}")
endif()
message(STATUS "${text}")
