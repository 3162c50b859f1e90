# Runs Qel2 on the sample installation for 30 frames, as the player would start it, and
# checks where the menus end: the director in "MainMenu", its flow on the state "Main",
# with every menu flow file read.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

execute_process(COMMAND ${QEL2} --installation=${ROOT} --frames=30 --report --no-window
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 120)
set(text "${text}${err}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 on the sample ended with ${code}:\n${text}")
endif()
if(NOT text MATCHES "Qel2 menus: in MainMenu, flow MainMenu, state Main\n")
  message(FATAL_ERROR "Qel2 should end in MainMenu, state Main:\n${text}")
endif()
if(NOT text MATCHES "on +menu flows: 2 flows")
  message(FATAL_ERROR "Qel2 should read the sample's two menu flows:\n${text}")
endif()
message(STATUS "${text}")
