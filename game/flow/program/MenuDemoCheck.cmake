# Runs Qel2 on the sample installation as the player would start it, at a fixed frame time,
# with no input, and checks where the menus rest: the start-up flow passed its loading
# phases (game data and database loaded on the worker, legal screens, intro, preload) and
# waits on its state "Start" with the start page shown on layer 0 for a pad to press start,
# with every menu flow file read. The script only waits for the start page and ends the run
# there, however many frames the worker's loading takes; the frame count bounds a run that
# never gets there, which fails. The wall time is printed.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

file(WRITE ${WORK}/start.txt "# no input: the start page, then the run ends\nwait Start\n0 end\n")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --report
                        --no-window --input-script=${WORK}/start.txt --stage-stand-in=TestStage
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
set(text "${text}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 on the sample ended with ${code}:\n${text}")
endif()
if(NOT text MATCHES "Qel2 menus: in IntroFlow, flow InitFlow, state Start\n")
  message(FATAL_ERROR "Qel2 should wait in the start-up flow's state Start:\n${text}")
endif()
if(NOT text MATCHES "Qel2 pages: layer 0 Start \\(shown\\)\n")
  message(FATAL_ERROR "Qel2 should end with the start page shown on layer 0:\n${text}")
endif()
if(NOT text MATCHES "Qel2 game database: loaded\n" OR NOT text MATCHES "on +game database: loaded on the worker")
  message(FATAL_ERROR "Qel2 should reach the start page with the game database loaded:\n${text}")
endif()
if(NOT text MATCHES "on +menu flows: 27 flows")
  message(FATAL_ERROR "Qel2 should read the sample's menu flows: start-up, main menu, the single stage's, the party single stage's, the party rally's, the party championship's, the super special stage's, the academy challenge's, the championship's, the rally's, the time attack's, the career's first steps', the career's rally, the career's championship and the career's tournament races, and the single stage's, super special stage's, academy's, party single stage's, party rally's, party championship's, single rally's, career's, championship's and time attack's set-up flows, and the online game mode's with its race's:
${text}")
endif()
message(STATUS "${text}")
