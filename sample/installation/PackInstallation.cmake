# Packs the sample installation with its generated reference times (see CMakeLists.txt):
#   cmake -DSTAGE=... -DROOT=... -DDIGEST_FILE=... -DMIXTOOL=... -DBMLTOOL=...
#         -DTIMES_SOURCE=.../SpecialStagesTimes.xml -DTIMES=A.xml;B.xml -DGENERATED=...
#         -P PackInstallation.cmake
# The committed reference times (TIMES_SOURCE: the super special stages' laps) and the
# entries the stages' reference runs wrote (TIMES, ReferenceTimes.cmake) make
# GENERATED/Data/DB/SpecialStagesTimes.xml, the file tests that need every stage's times
# read; its image replaces the committed file's in STAGE (built by BuildInstallation.cmake),
# which is then packed as the installation. The stages file with the lengths and surface
# shares BuildInstallation.cmake measured on the stages' lines (STAGE.trackgen/Data/DB/
# DB_Tracks.xml) is laid beside it, GENERATED/Data/DB/DB_Tracks.xml, for the tests that read
# the database from its sources and need them.
file(READ ${TIMES_SOURCE} source)
string(FIND "${source}" "</SpecialStagesTimes>" end REVERSE)
if(end LESS 0)
  message(FATAL_ERROR "${TIMES_SOURCE}: no closing </SpecialStagesTimes> to add the stages' reference times before")
endif()
string(SUBSTRING "${source}" 0 ${end} text)
foreach(entries IN LISTS TIMES)
  file(READ ${entries} part)
  string(APPEND text "${part}")
endforeach()
string(APPEND text "</SpecialStagesTimes>\n")
set(merged ${GENERATED}/Data/DB/SpecialStagesTimes.xml)
file(WRITE ${merged}.new "${text}")
file(COPY_FILE ${merged}.new ${merged} ONLY_IF_DIFFERENT)
file(REMOVE ${merged}.new)
execute_process(COMMAND ${BMLTOOL} to-bml ${merged} ${STAGE}/Data/DB/SpecialStagesTimes.bml RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "failed (${rc}): ${BMLTOOL} to-bml ${merged} ${STAGE}/Data/DB/SpecialStagesTimes.bml")
endif()
set(stages ${STAGE}.trackgen/Data/DB/DB_Tracks.xml)
if(NOT EXISTS ${stages})
  message(FATAL_ERROR "${stages}: the stages file with its lines' lengths and surfaces was not built")
endif()
file(COPY_FILE ${stages} ${GENERATED}/Data/DB/DB_Tracks.xml ONLY_IF_DIFFERENT)
include(${CMAKE_CURRENT_LIST_DIR}/PackStaging.cmake)
