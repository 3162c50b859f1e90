# Runs Qel2 on the sample installation with its sound through OpenAL, headless:
# - without an output (ALSOFT_DRIVERS naming none) the device records, the program says why
#   ("audio device: recording (...)") and the game still reaches the main menu;
# - with a capture (OpenAL's loopback device) at a fixed frame time, through a single stage
#   retired after a few seconds (single_stage_retire.txt) and back to the menus: the capture
#   holds whole frames of 16-bit stereo, the menus' music is heard where the trace lists it,
#   and the trace lists the car's idle loop. (That the same calls mix the same
#   bytes is the backend's test: the game's own frame counts vary from run to run.)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
# No user or system OpenAL settings: the run is the same on every machine.
set(ENV{ALSOFT_CONF} ${WORK}/none.conf)

file(WRITE ${WORK}/start.txt "# the start page's start, then the main menu ends the run\nwait Start\n0 pad 0:start\n")
set(ENV{ALSOFT_DRIVERS} "nothing")
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --stop-in=MainMenu
                        --no-window --input-script=${WORK}/start.txt --stage-stand-in=TestStage --sound=openal
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
set(text "${text}${err}")
if(NOT code EQUAL 0 OR NOT text MATCHES "audio device: recording \\([^)]+\\)\n")
  message(FATAL_ERROR "Qel2 without an output should say so and run on the recording device (${code}):\n${text}")
endif()
# (A first start enters the main menu's flow on the first start's style page.)
if(NOT text MATCHES "Qel2 menus: in MainMenu, flow MainMenu, state FirstBootInit\n")
  message(FATAL_ERROR "Qel2 without an output should still reach the main menu:\n${text}")
endif()
# The loopback device needs no output driver: none is probed.
set(ENV{ALSOFT_DRIVERS} "null")

# Into a single stage, a few seconds of racing, retired, back in the menus (whose music
# then plays).
set(ENV{QEL_APPDATA} ${WORK}/appdata1)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config1)
execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=20000 --no-window
                        --input-script=${SCRIPT} --stage-stand-in=TestStage --sound-capture=${WORK}/menu1.wav --sound-trace=${WORK}/trace1.csv
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
set(text "${text}${err}")
if(NOT code EQUAL 0 OR NOT text MATCHES "audio device: openal loopback\n")
  message(FATAL_ERROR "Qel2 with a capture should mix on the loopback device (${code}):\n${text}")
endif()
# Crafted and ordinary values alike reach AL as valid ones: it reports no error in the run.
if(NOT text MATCHES "Qel2 sound: openal loopback, 0 errors\n")
  message(FATAL_ERROR "AL reported errors through the single stage:\n${text}")
endif()
if(NOT text MATCHES "Qel2 main loop: ([0-9]+) frames")
  message(FATAL_ERROR "Qel2 should say how many frames it ran:\n${text}")
endif()
set(frames ${CMAKE_MATCH_1})
# 40 ms a frame at 48 kHz, 4 bytes a stereo frame, after the 44-byte header: whole frames,
# one for each frame the sound device ran (all but the first few of the start-up's).
file(SIZE ${WORK}/menu1.wav size)
math(EXPR data "${size} - 44")
math(EXPR mixed "${data} / (1920 * 4)")
math(EXPR rest "${data} % (1920 * 4)")
math(EXPR least "${frames} - 10")
if(NOT rest EQUAL 0 OR mixed GREATER frames OR mixed LESS least)
  message(FATAL_ERROR "the capture holds ${size} bytes: not whole frames of 40 ms, or not about the ${frames} frames run")
endif()
file(READ ${WORK}/menu1.wav head LIMIT 44 HEX)
math(EXPR riff "${data} + 36")
foreach(at_value "8;${riff}" "80;${data}")
  list(GET at_value 0 at)
  list(GET at_value 1 value)
  string(SUBSTRING "${head}" ${at} 8 field)
  # Little-endian: the bytes read back to front.
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" swapped "${field}")
  math(EXPR got "0x${swapped}")
  if(NOT got EQUAL value)
    message(FATAL_ERROR "the capture's header says ${got} where ${value} belongs: ${head}")
  endif()
endforeach()
# The trace's voices are heard: in the block of the last frame that lists the menus' music
# on a source, something louder than the output's dither (a sample whose high byte lies from
# 0x04 to 0xFB). The frame's block ends at its clock (48 kHz, 4 bytes a frame).
file(STRINGS ${WORK}/trace1.csv music REGEX "^[0-9]+,[0-9]+,MenuTheme,0\\.[1-9][0-9]*,[0-9.]+,[0-9]+,0,[0-9.]+$")
if(NOT music)
  message(FATAL_ERROR "the trace should list the menus' music, audible and on a source")
endif()
list(GET music -1 last)
string(REGEX REPLACE "^[0-9]+,([0-9]+),.*" "\\1" clock "${last}")
math(EXPR at "44 + (${clock} - 40) * 192")
file(READ ${WORK}/menu1.wav samples OFFSET ${at} LIMIT 7680 HEX)
string(REGEX MATCHALL "...." values "${samples}")
set(loud 0)
foreach(v IN LISTS values)
  string(SUBSTRING "${v}" 2 2 high)
  math(EXPR h "0x${high}")
  if(h GREATER_EQUAL 4 AND h LESS_EQUAL 251)
    math(EXPR loud "${loud} + 1")
  endif()
endforeach()
if(loud EQUAL 0)
  message(FATAL_ERROR "the capture is silent where the trace lists the menus' music (${last})")
endif()
file(STRINGS ${WORK}/trace1.csv lines)
list(GET lines 0 header)
if(NOT header STREQUAL "frame,clock_ms,name,volume,ratio,rate,virtual,doppler")
  message(FATAL_ERROR "the trace starts with \"${header}\"")
endif()
list(LENGTH lines count)
if(count LESS 2)
  message(FATAL_ERROR "the trace lists no voice")
endif()
# The car's idle loop on a source.
file(STRINGS ${WORK}/trace1.csv idle REGEX "^[0-9]+,[0-9]+,Idle,[0-9.]+,[0-9.]+,[0-9]+,0,[0-9.]+$")
if(NOT idle)
  message(FATAL_ERROR "the trace should list the car's idle loop on a source")
endif()
message(STATUS "capture ${size} bytes, trace ${count} lines; ${text}")
