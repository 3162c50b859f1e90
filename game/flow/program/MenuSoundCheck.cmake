# Runs Qel2 headless on the sample installation through the main menu by the pad (SCRIPT),
# its sound mixed on OpenAL's loopback device with the voices traced each frame: the menu's
# focus moves are heard as the focus sound and the press as the press sound, each a voice of
# the trace.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{ALSOFT_CONF} ${WORK}/none.conf)
set(ENV{ALSOFT_DRIVERS} "null")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=20000 --no-window --report
                        --input-script=${SCRIPT} --sound-capture=${WORK}/heard.wav --sound-trace=${WORK}/trace.csv
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
set(text "${text}${err}")
if(NOT code EQUAL 0 OR NOT text MATCHES "Qel2 menus: in MainMenu, flow MainMenu, state Options\n")
  message(FATAL_ERROR "the script should reach the options (${code}):\n${text}")
endif()
file(READ ${WORK}/trace.csv trace)
foreach(sound UI_Focus UI_Press)
  if(NOT trace MATCHES "${sound}")
    message(FATAL_ERROR "the menu's ${sound} was never heard; the trace:\n${trace}")
  endif()
endforeach()
