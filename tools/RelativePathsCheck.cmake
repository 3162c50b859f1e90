# The tools that read through the game's file layer take a source named relative to the
# folder they run in, as any command-line tool does.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SAMPLE}/Menu/start_page.mwf.xml ${SAMPLE}/Data/Tracks/SampleStage/SampleStage.scene.xml
     ${SAMPLE}/Data/UI/FrontEnd.xml DESTINATION ${WORK})
set(runs "movietool,build,start_page.mwf.xml,page.mwf" "scenetool,build,SampleStage.scene.xml,scene.bin"
         "bmltool,to-bml,FrontEnd.xml,FrontEnd.bml")
set(failed "")
foreach(run IN LISTS runs)
  string(REPLACE "," ";" args "${run}")
  list(POP_FRONT args tool)
  list(GET args 2 out)
  execute_process(COMMAND ${TOOLS}/${tool} ${args} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code
                  OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT EXISTS ${WORK}/${out})
    string(APPEND failed "  ${tool} ${args}: ${code}\n${text}${err}\n")
  endif()
endforeach()
if(NOT failed STREQUAL "")
  message(FATAL_ERROR "tools given sources relative to their folder should build them:\n${failed}")
endif()
