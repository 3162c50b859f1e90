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
                        --input-script=${SCRIPT} --stage-stand-in=TestStage --sound-capture=${WORK}/heard.wav --sound-trace=${WORK}/trace.csv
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
# With COUNTDOWN_SCRIPT, the single stage's count-down by that script: the red lights' beeps
# are heard, at least two apart (a voice started again after frames without it).
if(COUNTDOWN_SCRIPT)
  execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=20000 --no-window --report
                          --input-script=${COUNTDOWN_SCRIPT} --stage-stand-in=TestStage --sound-capture=${WORK}/race.wav --sound-trace=${WORK}/race.csv
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
  set(text "${text}${err}")
  if(NOT code EQUAL 0 OR NOT text MATCHES "Qel2 menus: in Race, flow SingleStage, state Game\n")
    message(FATAL_ERROR "the count-down script should reach the race (${code}):\n${text}")
  endif()
  file(STRINGS ${WORK}/race.csv beeps REGEX "UI_SemaphoreRed")
  set(starts 0)
  set(last -10)
  foreach(line IN LISTS beeps)
    string(REGEX MATCH "^[0-9]+" frame "${line}")
    math(EXPR next "${last} + 1")
    if(NOT frame EQUAL next)
      math(EXPR starts "${starts} + 1")
    endif()
    set(last ${frame})
  endforeach()
  if(starts LESS 2)
    message(FATAL_ERROR "the count-down's red lights beeped ${starts} time(s)")
  endif()
endif()
