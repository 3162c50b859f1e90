# The UI start-up on an installation that lacks one of the UI fonts, the menu sound library
# and the sound file list: Qel2 still reaches the start page, its report names the missing
# font, the library and the list as failed steps, and the steps after them (pointer, texts
# manager) stand as done.
# On the full sample every UI step stands as done.
#   cmake -DQEL2=... -DMIXTOOL=... -DROOT=... -DWORK=... -P UIStartCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
file(WRITE ${WORK}/start.txt "# no input: the start page, then the run ends\nwait Start\n0 end\n")

function(run_qel2 root out_text)
  execute_process(COMMAND ${QEL2} --installation=${root} --frames=2000000 --frame-time=0.04 --report --no-window
                          --input-script=${WORK}/start.txt --stage-stand-in=TestStage
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 600)
  if(NOT code EQUAL 0 OR NOT text MATCHES "Qel2 menus: in IntroFlow, flow InitFlow, state Start")
    message(FATAL_ERROR "Qel2 on ${root} should reach the start page and end with 0 (${code}):\n${text}${err}")
  endif()
  set(${out_text} "${text}${err}" PARENT_SCOPE)
endfunction()

run_qel2(${ROOT} full)
foreach(step "UI renderer: 2D manager" "UI sounds: Sfx.Common.xml with 3 of the 3 count-down sounds"
             "UI sound file list: Sfx.List.xml, 1 sound file.s." "menu world: MenuWorld" "map world: GPSWorld" "UI fonts: 10 font.s." "pointer icon" "UI texts manager" "UI skin: QEL_GREEN")
  if(NOT full MATCHES "\n  on     ${step}")
    message(FATAL_ERROR "on the sample the step \"${step}\" should stand as done:\n${full}")
  endif()
endforeach()
if(full MATCHES "the rest of the UI comes later" OR full MATCHES "the colour-skin manager comes later")
  message(FATAL_ERROR "the UI start-up still says it is not built:\n${full}")
endif()

# The same archive without "QEL Clean Roman23", the menu sound library and the sound file list.
execute_process(COMMAND ${MIXTOOL} extract ${ROOT}/data.mix ${WORK}/files RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mixtool extract failed (${rc})")
endif()
file(GLOB gone ${WORK}/files/Menu/Font/QEL_Clean_Roman23.* ${WORK}/files/Sfx/Common.* ${WORK}/files/Sfx/List.*)
list(LENGTH gone count)
if(count LESS 6)
  message(FATAL_ERROR "the archive should hold the font's four files, the sound library and the file list: ${gone}")
endif()
file(REMOVE ${gone})
file(MAKE_DIRECTORY ${WORK}/lacking)
execute_process(COMMAND ${MIXTOOL} create ${WORK}/lacking/data.mix ${WORK}/files --compress RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mixtool create failed (${rc})")
endif()
file(WRITE ${WORK}/lacking/mixfiles.lst "data.mix\n")
run_qel2(${WORK}/lacking lacking)
foreach(step "FAILED UI fonts: 9 of 10 font.s.; not loaded, the default font stands in: QEL Clean Roman23 .Menu.Font.QEL_Clean_Roman23"
             "FAILED UI sounds: Sfx.Common.xml does not load"
             "FAILED UI sound file list: Sfx.List.xml: cannot be read")
  if(NOT lacking MATCHES "${step}")
    message(FATAL_ERROR "without the files the report should say \"${step}\":\n${lacking}")
  endif()
endforeach()
foreach(step "menu world: MenuWorld" "pointer icon" "UI texts manager")
  if(NOT lacking MATCHES "\n  on     ${step}")
    message(FATAL_ERROR "without the files the step \"${step}\" should still stand as done:\n${lacking}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
