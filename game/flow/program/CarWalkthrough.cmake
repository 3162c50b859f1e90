# The walk-through "A changed car" of docs/modding.md, from the installation alone (ROOT):
# the test car's two settings files are taken out of "data.mix", turned to XML (bmltool
# to-xml), the engine's top torque ("fMaxTorque") halved in one of them, turned back (bmltool
# to-bml) and "data.mix" made again. The computer drivers' cars read "Standard": with it
# changed, racedemo --ai 1 (whose driven car is a computer driver's too) is slower for both
# cars. The player's car reads "PlayerData": with it changed, Qel2's single stage (SCRIPT,
# driven by the keys) finishes slower, while racedemo --ai keeps its times.
#   QEL2 RACEDEMO MIXTOOL BMLTOOL ROOT WORK SCRIPT
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
qel2_take_apart(${WORK}/files)
set(car Data/Physics/Vehicles/TestCar)

# An installation whose test car has the named settings file's top torque halved.
function(make_changed_installation set folder)
  file(REMOVE_RECURSE ${WORK}/${folder})
  file(COPY ${WORK}/files/ DESTINATION ${WORK}/${folder}/files)
  set(bml ${WORK}/${folder}/files/${car}/${set}.bml)
  execute_process(COMMAND ${BMLTOOL} to-xml ${bml} ${WORK}/${folder}/${set}.xml RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "bmltool to-xml ${set}.bml failed (${code}): ${err}")
  endif()
  file(READ ${WORK}/${folder}/${set}.xml xml)
  if(NOT xml MATCHES "<fMaxTorque>260</fMaxTorque>")
    message(FATAL_ERROR "${set}.xml has no fMaxTorque of 260 to halve:\n${xml}")
  endif()
  string(REPLACE "<fMaxTorque>260</fMaxTorque>" "<fMaxTorque>130</fMaxTorque>" xml "${xml}")
  file(WRITE ${WORK}/${folder}/${set}.xml "${xml}")
  execute_process(COMMAND ${BMLTOOL} to-bml ${WORK}/${folder}/${set}.xml ${bml} RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "bmltool to-bml ${set}.xml failed (${code}): ${err}")
  endif()
  qel2_archive_again(${WORK}/${folder}/files ${WORK}/${folder}/installation)
endfunction()

# racedemo --ai 1's two finish times ("car 0 ...: T s", "car 1 ...: T s") on an installation.
function(racedemo_times installation out)
  execute_process(COMMAND ${RACEDEMO} --ai 1 ${installation} RESULT_VARIABLE code OUTPUT_VARIABLE said ERROR_VARIABLE err
                  TIMEOUT 600)
  if(NOT code EQUAL 0 OR NOT said MATCHES "car 0 [^\n]*: ([0-9.]+) s,[^\n]*\ncar 1 [^\n]*: ([0-9.]+) s,")
    message(FATAL_ERROR "racedemo --ai 1 ${installation} ended with ${code}:\n${said}${err}")
  endif()
  set(${out} "${CMAKE_MATCH_1};${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# The player's finish time in Qel2's single stage on an installation.
function(player_time installation out)
  set(ROOT ${installation})
  set(ENV{QEL_APPDATA} ${installation}/../appdata)
  set(ENV{XDG_CONFIG_HOME} ${installation}/../config)
  file(REMOVE_RECURSE ${installation}/../appdata ${installation}/../config)
  qel2_play(${SCRIPT} "with ${SCRIPT} on ${installation}" 900)
  if(NOT text MATCHES "Qel2 race finishes: car 0 in ([0-9.]+) s")
    message(FATAL_ERROR "Qel2 on ${installation} should say when the player's car finished:\n${text}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

make_changed_installation(Standard standard)
make_changed_installation(PlayerData playerdata)

racedemo_times(${ROOT} base)
racedemo_times(${WORK}/standard/installation standard)
racedemo_times(${WORK}/playerdata/installation playerdata)
list(GET base 1 baseAi)
list(GET standard 0 standardDriven)
list(GET standard 1 standardAi)
list(GET base 0 baseDriven)
if(NOT standardAi GREATER baseAi OR NOT standardDriven GREATER baseDriven)
  message(FATAL_ERROR "a weaker \"Standard\" should slow racedemo --ai's cars: ${base} before, ${standard} after")
endif()
if(NOT playerdata STREQUAL base)
  message(FATAL_ERROR "\"PlayerData\" is no computer driver's: racedemo --ai's times should stay ${base}, not ${playerdata}")
endif()

player_time(${ROOT} player)
player_time(${WORK}/playerdata/installation weaker)
if(NOT weaker GREATER player)
  message(FATAL_ERROR "a weaker \"PlayerData\" should slow the player's car: ${player} s before, ${weaker} s after")
endif()
message(STATUS "racedemo --ai 1: ${base} s, with Standard halved ${standard} s; the player's stage: ${player} s, with PlayerData halved ${weaker} s")
