# Runs Qel2 on an installation of the check's own: the sample's archive taken apart
# (mixtool extract), its test car's scene archive (Data/Cars/TestCar/TestCar.bin) written out
# as a scene source (scenetool dump), its tail pipe's dummy ("EXHAUST@TestCar", the graphic
# configuration's "Exhaust") moved as a modder might get it wrong, built again (scenetool build)
# and the archive made again (mixtool create). FAULT "exhaust_far": the pipe 40 m behind the
# car; "exhaust_nan": its height no number (scenetool refuses to write one, so the archive is
# built with a marker height, 1234.5, whose four bytes are then overwritten with a quiet NaN's
# by dd). The race runs on without that car's exhaust heat and the program says which file and
# key to mend. SCRIPT: the committed input script, EXPECT: what the run must print (output and
# errors). MIXTOOL, SCENETOOL: the sample's tools; DD: the dd program; SH: a shell.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/installation)
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
qel2_take_apart(${WORK}/files)
set(car ${WORK}/files/Data/Cars/TestCar/TestCar.bin)
# The dump names its pictures by the folder given, relative to the source written beside it.
execute_process(COMMAND ${SCENETOOL} dump ${car} dump WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code
                OUTPUT_FILE ${WORK}/TestCar.scene.xml ERROR_VARIABLE why)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "scenetool could not write ${car} out (${code}): ${why}")
endif()
file(READ ${WORK}/TestCar.scene.xml scene)
set(pipe "(<Object Name=\"EXHAUST@TestCar\" Matrix=\"1 0 0 0 0 1 0 0 0 0 1 0 )([^ \"]+) ([^ \"]+) ([^ \"]+)( 1\")")
if(NOT scene MATCHES "${pipe}")
  message(FATAL_ERROR "the test car's scene has no tail pipe dummy EXHAUST@TestCar")
endif()
if(FAULT STREQUAL "exhaust_far")
  string(REGEX REPLACE "${pipe}" "\\1\\2 \\3 -40\\5" scene "${scene}")
elseif(FAULT STREQUAL "exhaust_nan")
  string(REGEX REPLACE "${pipe}" "\\1\\2 1234.5 \\4\\5" scene "${scene}")
else()
  message(FATAL_ERROR "FAULT is exhaust_far or exhaust_nan, not '${FAULT}'")
endif()
file(WRITE ${WORK}/TestCar.scene.xml "${scene}")
execute_process(COMMAND ${SCENETOOL} build ${WORK}/TestCar.scene.xml ${car} RESULT_VARIABLE code ERROR_VARIABLE why)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "scenetool could not build the changed car (${code}): ${why}")
endif()
if(FAULT STREQUAL "exhaust_nan")
  # 1234.5 as a little-endian float: 00 50 9a 44; it must stand once, at a byte's start.
  file(READ ${car} bytes HEX)
  string(FIND "${bytes}" "00509a44" first)
  string(FIND "${bytes}" "00509a44" last REVERSE)
  math(EXPR odd "${first} % 2")
  if(first LESS 0 OR NOT first EQUAL last OR odd)
    message(FATAL_ERROR "the marker height stands ${first}/${last} in ${car}: not once at a byte's start")
  endif()
  math(EXPR offset "${first} / 2")
  execute_process(COMMAND ${SH} -c "printf '\\000\\000\\300\\177' | ${DD} of=${car} bs=1 seek=${offset} conv=notrunc"
                  RESULT_VARIABLE code ERROR_QUIET)
  file(READ ${car} bytes HEX)
  string(FIND "${bytes}" "0000c07f" patched)
  if(NOT code EQUAL 0 OR NOT patched EQUAL first)
    message(FATAL_ERROR "dd could not write the NaN into ${car} (${code})")
  endif()
endif()
qel2_archive_again(${WORK}/files ${WORK}/installation)
set(ROOT ${WORK}/installation)
qel2_play_expecting(car)
