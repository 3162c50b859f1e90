# Runs Qel2 twice on the sample installation in one save folder of the check's own. The first
# run plays the committed shop script (SCRIPT) with every question answered yes: its report
# must match each regular expression of EXPECT, and the career it saved on leaving the shop
# must be in the player's folder. The second run goes into the career from the main menu and
# rests on its hub: the career it loads must match each of KEPT (what was bought survives).
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
qel2_play(${SCRIPT} "with ${SCRIPT}" 900 --answer=YES)
qel2_check_scripted_report("${text}" ${SCRIPT})
message(STATUS "${text}")
file(GLOB_RECURSE saved RELATIVE ${WORK}/appdata ${WORK}/appdata/Saves/Career/*)
if(NOT saved)
  file(GLOB_RECURSE all RELATIVE ${WORK} ${WORK}/*)
  message(FATAL_ERROR "Qel2 with ${SCRIPT} should write the career into the player's folder; it holds: ${all}")
endif()
file(WRITE ${WORK}/rest.txt "# the start page, the main menu's career entry, then the hub a while\nwait Start\n0 pad 0:start\nwait maybe:FirstBootInit\n0 pad 0:ok\nwait Main\n0 confirm BTN_icon_04\nwait CareerMainMenu\n30 end\n")
qel2_play(${WORK}/rest.txt "into the saved career" 900)
foreach(expected IN LISTS KEPT)
  if(NOT text MATCHES "${expected}")
    message(FATAL_ERROR "Qel2 into the career saved after ${SCRIPT} should report '${expected}':\n${text}")
  endif()
endforeach()
message(STATUS "${text}")
