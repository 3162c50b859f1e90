# XML -> image -> XML -> image: the two images must be equal byte for byte.
file(MAKE_DIRECTORY ${WORK})
foreach(step "to-bml;${IN};${WORK}/first.bml" "to-xml;${WORK}/first.bml;${WORK}/back.xml"
             "to-bml;${WORK}/back.xml;${WORK}/second.bml")
  execute_process(COMMAND ${TOOL} ${step} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${step} failed (${rc})")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.bml ${WORK}/second.bml RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the image changed on a round trip")
endif()
