# Makes a stage's reference times, which the opponents' simulated results are drawn from:
# for each CLASSES entry "CATEGORY:CAR", racedemo races the stage STAGE_NAME with a full field
# of computer drivers in the car CAR (a key of the installation's physics catalogue) on the
# installation ROOT, and the fastest car's splits and total are written to OUT as that
# category's "SpecialStagesTimes.xml" entry of each database stage KEYS names (the stages that
# race it). Each class's times are its own car's, raced.
#   cmake -DRACEDEMO=... -DROOT=... -DSTAGE_NAME=NAME -DKEYS=K1;K2 -DCLASSES=QEL:TestCar;... -DOUT=...
#         -P ReferenceTimes.cmake
# A run in which a car does not race as racedemo asks still gives its fastest car's times (its
# own check, racedemo_STAGE, refuses it); a run with no finisher fails the build.
if(NOT KEYS)
  message(FATAL_ERROR "${STAGE_NAME}: no database stage races it (KEYS is empty)")
endif()
if(NOT CLASSES)
  message(FATAL_ERROR "${STAGE_NAME}: no class to race it for (CLASSES is empty)")
endif()

set(categories "")
set(raced "")
foreach(class IN LISTS CLASSES)
  if(NOT class MATCHES "^([A-Z_0-9]+):([A-Za-z_0-9]+)$")
    message(FATAL_ERROR "ReferenceTimes.cmake: CLASSES entry \"${class}\" is not CATEGORY:CAR")
  endif()
  set(category ${CMAKE_MATCH_1})
  set(car ${CMAKE_MATCH_2})
  execute_process(COMMAND ${RACEDEMO} --ai 20 --stage ${STAGE_NAME} --car ${car} --class ${category} ${ROOT}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCH "reference times \\(car [0-9]+, ${car}\\): (<Category category=\"${category}\">[^\n]*</Category>)" _ "${out}")
  set(run "${CMAKE_MATCH_1}")
  if(run STREQUAL "")
    string(REGEX MATCH "racedemo: [^\n]*" why "${out}")
    message(FATAL_ERROR "racedemo --ai 20 --stage ${STAGE_NAME} --car ${car} gave no ${category} reference times (${rc}): ${why}${err}")
  endif()
  if(NOT rc EQUAL 0)
    string(REGEX MATCH "[^\n]*did not race as they should[^\n]*" why "${out}${err}")
    message(WARNING "${STAGE_NAME}'s ${category} reference run in ${car} did not race as racedemo asks (its check "
                    "refuses it), its fastest car's times are kept: ${why}")
  endif()
  string(APPEND categories "    ${run}\n")
  string(APPEND raced "${category} in ${car}, ")
endforeach()
string(REGEX REPLACE ", $" "" raced "${raced}")

set(text "  <!-- ${STAGE_NAME}: the fastest of a full field of computer drivers (racedemo), each class raced in its car: ${raced} -->\n")
foreach(key IN LISTS KEYS)
  string(APPEND text "  <Stage key=\"${key}\">\n${categories}  </Stage>\n")
endforeach()
file(WRITE ${OUT} "${text}")
