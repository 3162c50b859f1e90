# Every data tool given a folder where it reads a file refuses it with its own error line
# and exit status 1; none stops on an uncaught stream error.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/folder)
set(folder ${WORK}/folder)
set(out ${WORK}/out)
# Each run: the tool, then its arguments, separated by commas.
set(runs "bmltool,to-xml,${folder},${out}" "bmltool,to-bml,${folder},${out}" "adjtool,dump,${folder}"
         "adjtool,build,${folder},${out}" "embedtool,${out},NAME=${folder}"
         "fonttool,build,${folder},${out}" "mixtool,list,${folder}" "mixtool,digest,${folder}"
         "movietool,dump,${folder}" "movietool,build,${folder},${out}" "scenetool,dump,${folder}"
         "sheettool,build,${folder},${out}" "skeletontool,dump,${folder}" "skeletontool,build,${folder},${out}"
         "soundtool,dump,${folder}" "soundtool,bank,${folder},${out}" "soundtool,wav,${folder},${out}"
         "splinetool,dump,${folder}" "splinetool,build,${folder},${out}" "trackgen,point,${folder},5"
         "trackgen,build,${folder},${out}.csv,${out}.mesh" "ztdtool,dump,${folder}" "ztdtool,build,${folder},${out}"
         "texturetool,build,${folder},${out}.dds" "phototool,build,${folder},${folder},${out}"
         "afxtool,build,${folder},${out}" "afxtool,dump,${folder}")
set(failed "")
foreach(run IN LISTS runs)
  string(REPLACE "," ";" args "${run}")
  list(POP_FRONT args tool)
  execute_process(COMMAND ${TOOLS}/${tool} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT code EQUAL 1 OR NOT err MATCHES "^${tool}: .*folder")
    string(APPEND failed "  ${tool} ${args}: ${code}\n${text}${err}\n")
  endif()
endforeach()
if(NOT failed STREQUAL "")
  message(FATAL_ERROR "tools given a folder to read should refuse it with exit status 1:\n${failed}")
endif()
