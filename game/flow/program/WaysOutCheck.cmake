# Runs Qel2 headless on the sample installation to the main menu and through its quit entry
# (SCRIPT), the quit question answered "Yes", its sound on OpenAL's wave writer:
# - the game ends with 0 at the question, before the script's end, and the quit's report
#   holds the whole run's lines (the menus' place, the labels fired, the dialogs posted);
# - the sound device was closed before the process ended: the wave file's header carries the
#   sizes of the data written (the writer sets them only when its device closes).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
file(WRITE ${WORK}/openal.conf "[general]\ndrivers=wave\n[wave]\nfile=${WORK}/heard.wav\n")
set(ENV{ALSOFT_CONF} ${WORK}/openal.conf)
set(ENV{ALSOFT_DRIVERS} "wave")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=20000 --no-window --report
                        --sound=openal --answer=YES --input-script=${SCRIPT} --stage-stand-in=TestStage
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
set(text "${text}${err}")
if(NOT code EQUAL 0 OR NOT text MATCHES "Qel2: the player quit after [0-9]+ frames\n")
  message(FATAL_ERROR "the main menu's quit entry answered Yes should end Qel2 with 0 (${code}):\n${text}")
endif()
foreach(line "Qel2 menus: in MainMenu, flow MainMenu, state Main\n" "Qel2 labels: [^\n]*\n" "Qel2 dialogs: [^\n]*QuitDialog")
  if(NOT text MATCHES "${line}")
    message(FATAL_ERROR "the quit's report should hold \"${line}\":\n${text}")
  endif()
endforeach()
if(NOT text MATCHES "audio device: openal\n")
  message(FATAL_ERROR "the run should play through OpenAL:\n${text}")
endif()
file(SIZE ${WORK}/heard.wav size)
if(size LESS 44)
  message(FATAL_ERROR "the wave writer wrote no header (${size} bytes)")
endif()
# RIFF size at byte 4, then the data chunk's size after its name (little-endian).
file(READ ${WORK}/heard.wav header LIMIT 128 HEX)
string(SUBSTRING "${header}" 8 8 riff)
string(FIND "${header}" "64617461" at)
if(at LESS 0)
  message(FATAL_ERROR "the wave file has no data chunk in its first 128 bytes: ${header}")
endif()
math(EXPR at "${at} + 8")
string(SUBSTRING "${header}" ${at} 8 data)
if(riff STREQUAL "ffffffff" OR data STREQUAL "ffffffff" OR data STREQUAL "00000000")
  message(FATAL_ERROR "the wave file's sizes were never set (RIFF ${riff}, data ${data}, ${size} bytes): the sound device was not closed")
endif()
