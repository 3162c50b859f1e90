# Runs "trackgen map LINE OUT" and checks that the description it wrote holds EXPECT.
#   cmake -DTOOL=... -DLINE=... -DOUT=... -DEXPECT=... -P TrackMapCheck.cmake
get_filename_component(_dir ${OUT} DIRECTORY)
file(REMOVE_RECURSE ${_dir})
file(MAKE_DIRECTORY ${_dir})
execute_process(COMMAND ${TOOL} map ${LINE} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "trackgen map failed (${rc})")
endif()
file(READ ${OUT} text)
string(FIND "${text}" "${EXPECT}" at)
if(at LESS 0)
  message(FATAL_ERROR "${OUT} should hold:\n${EXPECT}\nbut reads:\n${text}")
endif()
