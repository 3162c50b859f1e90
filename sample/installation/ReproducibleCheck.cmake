# Builds the sample installation again from SRC under WORK, packs it with the build's
# reference times (TIMES, the stages' runs' entries, by PACK), and compares the archive's
# digest with the one the build wrote (EXPECTED_FILE): the sample's tools give the same bytes
# for the same sources, whatever the folder and the time.
#   cmake -DSRC=... -DWORK=... -DEXPECTED_FILE=... -DBUILD=BuildInstallation.cmake
#         -DPACK=PackInstallation.cmake -DTIMES=A.xml;B.xml -D<TOOL>=... -P ReproducibleCheck.cmake
file(REMOVE_RECURSE ${WORK})
set(_tools)
foreach(_t BMLTOOL ZTDTOOL ADJTOOL SPLINETOOL MIXTOOL SOUNDTOOL SCENETOOL MOVIETOOL FONTTOOL SHEETTOOL TRACKGEN
           SKELETONTOOL TEXTURETOOL AFXTOOL)
  list(APPEND _tools -D${_t}=${${_t}})
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${SRC} -DSTAGE=${WORK}/staging -DROOT=${WORK}/root
                        -DDIGEST_FILE=${WORK}/digest.sha1 ${_tools} -P ${BUILD}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the second build failed (${rc}): ${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DSTAGE=${WORK}/staging -DROOT=${WORK}/root -DDIGEST_FILE=${WORK}/digest.sha1
                        -DMIXTOOL=${MIXTOOL} -DBMLTOOL=${BMLTOOL} -DTIMES_SOURCE=${SRC}/Data/DB/SpecialStagesTimes.xml
                        "-DTIMES=${TIMES}" -DGENERATED=${WORK}/generated -P ${PACK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the second build's packing with the reference times failed (${rc}): ${out}")
endif()
file(STRINGS ${EXPECTED_FILE} expected LIMIT_COUNT 1)
file(STRINGS ${WORK}/digest.sha1 again LIMIT_COUNT 1)
if(NOT expected MATCHES "^[0-9A-F]+$" OR NOT again STREQUAL expected)
  message(FATAL_ERROR "data.mix digest ${again} from the second build, ${expected} from the first")
endif()
file(REMOVE_RECURSE ${WORK})
