# Packs the built installation files of STAGE into ROOT/data.mix, lists it in
# ROOT/mixfiles.lst and writes the archive's SHA-1 digest to DIGEST_FILE (outside the
# installation: the expected digest is a setting of the game, not a file it ships). Included
# by the scripts that build a staging folder (BuildInstallation.cmake, PackInstallation.cmake);
# MIXTOOL is the archive tool.
file(MAKE_DIRECTORY ${ROOT})
execute_process(COMMAND ${MIXTOOL} create ${ROOT}/data.mix ${STAGE} --compress RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "failed (${rc}): ${MIXTOOL} create ${ROOT}/data.mix ${STAGE} --compress")
endif()
file(WRITE ${ROOT}/mixfiles.lst "data.mix\n")
execute_process(COMMAND ${MIXTOOL} digest ${ROOT}/data.mix OUTPUT_VARIABLE _digest RESULT_VARIABLE rc)
string(STRIP "${_digest}" _digest)
if(NOT rc EQUAL 0 OR NOT _digest MATCHES "^[0-9A-F]+$")
  message(FATAL_ERROR "mixtool digest failed (${rc}): ${_digest}")
endif()
file(WRITE ${DIGEST_FILE} "${_digest}\n")
