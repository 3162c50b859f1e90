# Runs Qel2 on the sample installation with --stop-in=MainMenu, as the main job does: once
# the start page waits, pad 0 presses start, the main menu is entered and the main loop ends
# there, long before its frame bound, with 0. Without the press the run ends on the start
# page: the program says the phase was never entered and ends with 1.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

file(WRITE ${WORK}/start.txt "# the start page's start, then the main menu ends the run\nwait Start\n0 pad 0:start\n")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --stop-in=MainMenu
                        --no-window --input-script=${WORK}/start.txt
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
set(text "${text}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 stopping in the main menu ended with ${code}:\n${text}")
endif()
# (A first start enters the main menu's flow on the first start's style page.)
if(NOT text MATCHES "Qel2 menus: in MainMenu, flow MainMenu, state FirstBootInit\n")
  message(FATAL_ERROR "Qel2 should end its main loop on entering the main menu:\n${text}")
endif()
if(NOT text MATCHES "Qel2 main loop: ([0-9]+) frames" OR CMAKE_MATCH_1 GREATER 1000000)
  message(FATAL_ERROR "Qel2 should end its main loop soon after the start was pressed:\n${text}")
endif()
message(STATUS "${text}")

file(WRITE ${WORK}/rest.txt "# no press: the run ends on the start page\nwait Start\n0 end\n")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --stop-in=MainMenu
                        --no-window --input-script=${WORK}/rest.txt
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
if(NOT code EQUAL 1 OR NOT err MATCHES "Qel2: the main loop ended before it entered MainMenu\n")
  message(FATAL_ERROR "Qel2 should fail a run that ended before the main menu (${code}):\n${text}${err}")
endif()
if(NOT text MATCHES "Qel2 menus: in IntroFlow, flow InitFlow, state Start\n")
  message(FATAL_ERROR "Qel2 without a press should rest on the start page:\n${text}${err}")
endif()
