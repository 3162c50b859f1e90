# Runs Qel2 on an installation of the check's own: the sample's archive taken apart
# (mixtool extract), its test stage changed as a modder might get it wrong, and made again
# (mixtool create). FAULT "no_pipeline": the stage's scene names no "RenderPipeFile" (the
# race runs, drawing nothing: the program says so, with the construction's own line);
# "damaged_lines": its ".buf" cut short (a race without a finish could never end: it is
# refused, with the file and the reason, and the menus come back). SCRIPT: the committed input
# script, EXPECT: what the run must print (output and errors). MIXTOOL: the archive tool;
# DD: the dd program.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/installation)
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
qel2_take_apart(${WORK}/files)
set(stage ${WORK}/files/Data/Tracks/TestStage/TestStage)
if(FAULT STREQUAL "no_pipeline")
  file(STRINGS ${stage}.scn lines)
  list(FILTER lines EXCLUDE REGEX "^RenderPipeFile")
  list(JOIN lines "\n" text)
  file(WRITE ${stage}.scn "${text}\n")
elseif(FAULT STREQUAL "damaged_lines")
  # Its first 100 bytes of thousands: the header promises samples the file does not hold.
  file(RENAME ${stage}.buf ${WORK}/whole.buf)
  execute_process(COMMAND ${DD} if=${WORK}/whole.buf of=${stage}.buf bs=100 count=1 RESULT_VARIABLE code ERROR_QUIET)
  file(SIZE ${stage}.buf size)
  if(NOT code EQUAL 0 OR NOT size EQUAL 100)
    message(FATAL_ERROR "dd could not cut ${stage}.buf short (${code})")
  endif()
else()
  message(FATAL_ERROR "FAULT is no_pipeline or damaged_lines, not '${FAULT}'")
endif()
qel2_archive_again(${WORK}/files ${WORK}/installation)
set(ROOT ${WORK}/installation)
qel2_play_expecting(stage)
