# Runs Qel2 on the sample installation with a script of player inputs: a confirm before any
# page is open finds nothing, and once the main menu shows its sample page, a confirm on its
# button, a page event by widget and a confirm on a button it has not are played in their
# frames and told in the run's report. The main menu is reached long before the scripted
# frames; the frame count only bounds the run.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
file(WRITE ${WORK}/inputs.txt "# the sample's main menu\n0 confirm BTN_Start\n200000 confirm BTN_Start\n200001 event BTN_Exit:OPEN\n200002 confirm BTN_Nowhere\n")

execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=200010 --report --no-window
                        --input-script=${WORK}/inputs.txt
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 120)
set(text "${text}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 with an input script ended with ${code}:\n${text}")
endif()
if(NOT text MATCHES "Qel2 pages: layer 0 Sample \\(shown\\)\n")
  message(FATAL_ERROR "Qel2 should end with the sample page shown on layer 0:\n${text}")
endif()
if(NOT text MATCHES "Qel2 inputs: no BTN_Start, confirm BTN_Start, event OPEN, no BTN_Nowhere\n")
  message(FATAL_ERROR "Qel2 should play the script's inputs in their frames:\n${text}")
endif()

# A bad line starts nothing and is named.
file(WRITE ${WORK}/bad.txt "0 confirm BTN_Start\n1 tap BTN_Start\n")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frames=10 --no-window --input-script=${WORK}/bad.txt
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 120)
if(NOT code EQUAL 1 OR NOT err MATCHES "bad.txt: line 2: unknown input 'tap'")
  message(FATAL_ERROR "Qel2 should refuse a bad input script, naming its line (${code}):\n${text}${err}")
endif()
message(STATUS "${text}")
