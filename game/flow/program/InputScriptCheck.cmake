# Runs Qel2 on the sample installation with a script of player inputs: a confirm before any
# page is open finds nothing; once the start page waits, pad 0 presses start on it, which
# leaves the start page for the main menu; there pad 0 presses ok on the item its menu bar
# focused, the game-mode entry (the nav bar above the page takes no pad input), which opens
# the game-mode page with the nav bar kept above it, where a page event by widget
# and a confirm on a button it has not are played, and the pad's back presses the page's
# back button by name, as the movie's navigation does, which goes back to the main menu.
# Each input is told in the run's report, and the run ends on the main menu; no page on the
# way misses a file. The
# script waits for each page (the start page only once the worker has loaded the game) and
# ends the run; the frame count only bounds a run that never gets there, which fails.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
file(WRITE ${WORK}/inputs.txt "# the sample's start page, main menu and game-mode page\n0 confirm BTN_start\n"
                              "wait Start\n0 pad 0:start\nwait maybe:FirstBootInit\n0 pad 0:ok\nwait Main\n0 pad 0:ok\nwait GameMode\n"
                              "0 event MOV_box:REFRESH\n1 confirm BTN_Nowhere\n2 pad 0:back\n1000 end\n")

execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --report --no-window
                        --input-script=${WORK}/inputs.txt --stage-stand-in=TestStage
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
set(text "${text}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 with an input script ended with ${code}:\n${text}")
endif()
if(NOT text MATCHES "Qel2 menus: in MainMenu, flow MainMenu, state Main\n")
  message(FATAL_ERROR "Qel2 should leave the start page and end back on the main menu:\n${text}")
endif()
if(NOT text MATCHES "Qel2 pages: layer 0 MainMenu \\(shown\\), layer 1 NavBar \\(shown\\)\n")
  message(FATAL_ERROR "Qel2 should end with the main menu shown on layer 0 under the nav bar, the start page gone:\n${text}")
endif()
if(NOT text MATCHES "Qel2 inputs: no BTN_start, at Start, pad 0:start, at FirstBootInit, pad 0:ok, at Main, pad 0:ok, at GameMode, event REFRESH, no BTN_Nowhere, pad 0:back, end\n")
  message(FATAL_ERROR "Qel2 should play the script's inputs in their frames:\n${text}")
endif()
# The run ended on the script's end, not on its frame bound.
if(NOT text MATCHES "Qel2 main loop: ([0-9]+) frames" OR CMAKE_MATCH_1 GREATER 1000000)
  message(FATAL_ERROR "Qel2 should end its main loop on the script's end:\n${text}")
endif()
# The pages on the way find every file they open beside their movies.
if(text MATCHES "IOError Callback")
  message(FATAL_ERROR "Qel2 should find every file of the pages it opened:\n${text}")
endif()

# A state waited for that never comes: the frames run out and the run fails, naming the wait.
file(WRITE ${WORK}/never.txt "0 confirm BTN_start\nwait Nowhere\n0 end\n")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000 --report --no-window
                        --input-script=${WORK}/never.txt --stage-stand-in=TestStage
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
if(NOT code EQUAL 1 OR NOT err MATCHES "never.txt: line 2: the main loop ended before it reached Nowhere\n"
   OR NOT text MATCHES "Qel2 main loop: 2000 frames")
  message(FATAL_ERROR "Qel2 should fail a run whose frames ran out before the state it waits for (${code}):\n${text}${err}")
endif()

# The same with the script's patience shorter than the frames: the run gives up on the wait
# after that wall-clock time, fails naming it, and still reports where it stood.
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=100000000 --wait-seconds=3 --report
                        --no-window --input-script=${WORK}/never.txt --stage-stand-in=TestStage
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
if(NOT code EQUAL 1 OR NOT err MATCHES "never.txt: line 2: waited 3 s for Nowhere, which the game never reached\n"
   OR NOT text MATCHES "Qel2 inputs: [^\n]*gave up waiting for Nowhere\n" OR NOT text MATCHES "Qel2 menus: ")
  message(FATAL_ERROR "Qel2 should give up a wait met within no patience, and report (${code}):\n${text}${err}")
endif()

# A bad line starts nothing and is named.
file(WRITE ${WORK}/bad.txt "0 confirm BTN_Start\n1 tap BTN_Start\n")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frames=10 --no-window --input-script=${WORK}/bad.txt --stage-stand-in=TestStage
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
if(NOT code EQUAL 1 OR NOT err MATCHES "bad.txt: line 2: unknown input 'tap'")
  message(FATAL_ERROR "Qel2 should refuse a bad input script, naming its line (${code}):\n${text}${err}")
endif()

# Two presses of one button on one frame (the same frame after the same wait) would be one
# press to the pad, the second lost: the script is refused, naming both lines, and nothing starts.
file(WRITE ${WORK}/twice.txt "wait Start\n0 pad 0:start\nwait Main\n# down twice\n12 pad 0:down\n12 pad 0:down\n20 end\n")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frames=10 --report --no-window --input-script=${WORK}/twice.txt --stage-stand-in=TestStage
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
if(NOT code EQUAL 1 OR NOT err MATCHES "twice.txt: line 6: 'pad 0:down' falls on the same frame as line 5's 'pad 0:down' \\(frame 12 after the same wait\\)"
   OR text MATCHES "Qel2 main loop")
  message(FATAL_ERROR "Qel2 should refuse a script pressing one button twice on a frame, naming both lines (${code}):\n${text}${err}")
endif()
message(STATUS "${text}")
