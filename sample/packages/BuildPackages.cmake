# Builds the sample's downloadable packages into OUT (a "DLC" folder, one sub-folder a
# package), from their sources under SRC:
#   cmake -DSRC=sample/packages -DFILES=sample/installation/files -DOUT=... -DMIXTOOL=... -DBMLTOOL=...
#         -DZTDTOOL=... -P BuildPackages.cmake
# Each package folder NAME holds its description (DLC_ID.TML), its archive list
# (MIXFILES.LST) and a "Content" folder; the built package has the first two as they are and
# "Content.mix", the archive of its Content folder (entries named from the package folder,
# "Content\...") with the pack's database lists built, as the installation's are, into
# ".bml": FILES/Data/DLC/NAME/*.xml (the lists the installation carries for its own checks)
# and the package's own NAME/Lists/*.xml, and its text dictionaries NAME/Lists/*.ztd.txt
# built into ".ztd".
foreach(_var SRC FILES OUT MIXTOOL BMLTOOL ZTDTOOL)
  if(NOT ${_var})
    message(FATAL_ERROR "BuildPackages.cmake needs -D${_var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
file(GLOB _packages LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
list(SORT _packages)
foreach(_name ${_packages})
  if(NOT IS_DIRECTORY ${SRC}/${_name})
    continue()
  endif()
  foreach(_needed DLC_ID.TML MIXFILES.LST Content/DLC_CONFIG.XML)
    if(NOT EXISTS ${SRC}/${_name}/${_needed})
      message(FATAL_ERROR "the package ${_name} has no ${_needed}")
    endif()
  endforeach()
  set(_stage ${OUT}.stage/${_name})
  file(REMOVE_RECURSE ${_stage})
  file(COPY ${SRC}/${_name}/Content/ DESTINATION ${_stage}/Content)
  file(GLOB _lists ${FILES}/Data/DLC/${_name}/*.xml ${SRC}/${_name}/Lists/*.xml)
  if(NOT _lists)
    message(FATAL_ERROR "the package ${_name} has no database lists under Data/DLC/${_name} nor in its Lists folder")
  endif()
  foreach(_list ${_lists})
    get_filename_component(_base ${_list} NAME_WE)
    execute_process(COMMAND ${BMLTOOL} to-bml ${_list} ${_stage}/Content/${_base}.bml
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "${_list} was not built for the package ${_name} (${_rc}): ${_out}")
    endif()
  endforeach()
  file(GLOB _texts ${SRC}/${_name}/Lists/*.ztd.txt)
  foreach(_text ${_texts})
    get_filename_component(_base ${_text} NAME)
    string(REGEX REPLACE "\\.ztd\\.txt$" "" _base ${_base})
    execute_process(COMMAND ${ZTDTOOL} build ${_text} ${_stage}/Content/${_base}.ztd
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "${_text} was not built for the package ${_name} (${_rc}): ${_out}")
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${OUT}/${_name})
  file(COPY ${SRC}/${_name}/DLC_ID.TML ${SRC}/${_name}/MIXFILES.LST DESTINATION ${OUT}/${_name})
  execute_process(COMMAND ${MIXTOOL} create ${OUT}/${_name}/Content.mix ${_stage}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "the package ${_name}'s archive was not built (${_rc}): ${_out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT}.stage)
