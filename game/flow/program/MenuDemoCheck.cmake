# Runs Qel2 on the sample installation as the player would start it, at a fixed frame time
# until the director's "MainMenu" runs its first state, and checks where the menus end: the
# start-up flow passed (game data and database loaded on the worker, legal screens, intro,
# preload), the flow of "MainMenu" on its state "Main" with the sample page shown on layer
# 0, with every menu flow file read. The frame cap only
# keeps a broken start-up from running for ever; the wall time is printed.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --stop-in=MainMenu --frames=20000000 --report
                        --no-window
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 120)
set(text "${text}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 on the sample ended with ${code}:\n${text}")
endif()
if(NOT text MATCHES "Qel2 menus: in MainMenu, flow MainMenu, state Main\n")
  message(FATAL_ERROR "Qel2 should end in MainMenu, state Main:\n${text}")
endif()
if(NOT text MATCHES "Qel2 pages: layer 0 Sample \\(shown\\)\n")
  message(FATAL_ERROR "Qel2 should end with the sample page shown on layer 0:\n${text}")
endif()
if(NOT text MATCHES "Qel2 game database: loaded\n" OR NOT text MATCHES "on +game database: loaded on the worker")
  message(FATAL_ERROR "Qel2 should reach the main menu with the game database loaded:\n${text}")
endif()
if(text MATCHES "20000000 frames")
  message(FATAL_ERROR "Qel2 should stop on entering the main menu, not at the frame cap:\n${text}")
endif()
if(NOT text MATCHES "on +menu flows: 2 flows")
  message(FATAL_ERROR "Qel2 should read the sample's two menu flows:\n${text}")
endif()
message(STATUS "${text}")
