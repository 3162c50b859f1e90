# A sample folder holding a built file (".dds", ".tga", ".bin" in any letter case, at any
# depth) is refused before anything is built, with the file's name; one holding only sources
# gets past that check; one speaking words without espeak-ng is refused naming it.
#   cmake -DWORK=... -DBUILD=BuildInstallation.cmake -P BuiltFilesRefusedCheck.cmake
foreach(_name Data/Sky.dds Data/Cars/Paint.TGA Data/Tracks/Stage/Stage.bin)
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/sample/files/Data/Sky.dds.tex.txt "size 4 4\nfill 1,2,3\n")
  file(WRITE ${WORK}/sample/files/${_name} "built")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${WORK}/sample/files -DSTAGE=${WORK}/staging -DROOT=${WORK}/root
                          -DDIGEST_FILE=${WORK}/digest.sha1 -DSAMPLE=${WORK}/sample -P ${BUILD}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0 OR NOT out MATCHES "built files committed under" OR NOT out MATCHES "files/${_name}")
    message(FATAL_ERROR "a committed ${_name} was not refused by name (${rc}): ${out}")
  endif()
  if(EXISTS ${WORK}/staging)
    message(FATAL_ERROR "the refused build made its staging folder")
  endif()
endforeach()
# Sources only: the check passes and the build goes on to its first tool (none given here).
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/sample/files/Data/Sky.dds.tex.txt "size 4 4\nfill 1,2,3\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${WORK}/sample/files -DSTAGE=${WORK}/staging -DROOT=${WORK}/root
                        -DDIGEST_FILE=${WORK}/digest.sha1 -DSAMPLE=${WORK}/sample -P ${BUILD}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(out MATCHES "built files committed")
  message(FATAL_ERROR "sources alone were refused: ${out}")
endif()
if(NOT EXISTS ${WORK}/staging)
  message(FATAL_ERROR "the build of sources alone did not start: ${out}")
endif()
file(REMOVE_RECURSE ${WORK})
# A bank list with spoken words while espeak-ng cannot be found stops the build with a message
# naming the program and its package, never with silent voice banks.
file(WRITE ${WORK}/sample/files/Sfx/Voice.xwb.txt "Go = say go\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${WORK}/no-programs
                        ${CMAKE_COMMAND} -DSRC=${WORK}/sample/files -DSTAGE=${WORK}/staging -DROOT=${WORK}/root
                        -DDIGEST_FILE=${WORK}/digest.sha1 -DSAMPLE=${WORK}/sample -P ${BUILD}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0 OR NOT out MATCHES "spoken by espeak-ng, which is not" OR NOT out MATCHES "Debian package espeak-ng")
  message(FATAL_ERROR "spoken words without espeak-ng were not refused by name (${rc}): ${out}")
endif()
if(EXISTS ${WORK}/staging/Sfx/Voice.xwb)
  message(FATAL_ERROR "the refused build wrote the voice bank")
endif()
file(REMOVE_RECURSE ${WORK})
