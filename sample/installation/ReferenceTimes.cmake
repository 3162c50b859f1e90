# Makes a stage's reference times, which the opponents' simulated results are drawn from:
# racedemo races the stage STAGE_NAME with a full field of computer drivers on the
# installation ROOT, and the fastest car's splits and total are written to OUT as the
# "SpecialStagesTimes.xml" entries of each database stage KEYS names (the stages that race
# it), in the "QEL" category. Each CLASSES entry "CATEGORY:FACTOR" adds that category's times
# too, the run's times by FACTOR ten-thousandths (a slower class: 10414 is 4.14 % slower).
#   cmake -DRACEDEMO=... -DROOT=... -DSTAGE_NAME=NAME -DKEYS=K1;K2 [-DCLASSES=C:F;...] -DOUT=...
#         -P ReferenceTimes.cmake
# A run in which a car does not race as racedemo asks still gives its fastest car's times (its
# own check, racedemo_STAGE, refuses it); a run with no finisher fails the build.
execute_process(COMMAND ${RACEDEMO} --ai 20 --stage ${STAGE_NAME} ${ROOT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCH "reference times \\(car [0-9]+\\): (<Category category=\"QEL\">[^\n]*</Category>)" _ "${out}")
set(run "${CMAKE_MATCH_1}")
if(run STREQUAL "")
  message(FATAL_ERROR "racedemo --ai 20 --stage ${STAGE_NAME} gave no reference times (${rc}): ${err}")
endif()
if(NOT rc EQUAL 0)
  string(REGEX MATCH "[^\n]*did not race as they should[^\n]*" why "${out}${err}")
  message(WARNING "${STAGE_NAME}'s reference run did not race as racedemo asks (its check refuses it), "
                  "its fastest car's times are kept: ${why}")
endif()
if(NOT KEYS)
  message(FATAL_ERROR "${STAGE_NAME}: no database stage races it (KEYS is empty)")
endif()

# The run's times, each of two decimals as racedemo prints them, in hundredths.
string(REGEX MATCHALL "<Time sector=\"[0-4]\">[0-9]+[.][0-9][0-9]</Time>" times "${run}")
set(categories "    ${run}\n")
foreach(class IN LISTS CLASSES)
  if(NOT class MATCHES "^([A-Z_0-9]+):([1-9][0-9]*)$")
    message(FATAL_ERROR "ReferenceTimes.cmake: CLASSES entry \"${class}\" is not CATEGORY:FACTOR")
  endif()
  set(category ${CMAKE_MATCH_1})
  set(factor ${CMAKE_MATCH_2})
  set(scaled "")
  foreach(time IN LISTS times)
    string(REGEX MATCH "sector=\"([0-4])\">([0-9]+)[.]([0-9][0-9])<" _ "${time}")
    set(sector ${CMAKE_MATCH_1})
    math(EXPR hundredths "(${CMAKE_MATCH_2}${CMAKE_MATCH_3} * ${factor} + 5000) / 10000")
    math(EXPR whole "${hundredths} / 100")
    math(EXPR part "${hundredths} % 100")
    if(part LESS 10)
      set(part "0${part}")
    endif()
    string(APPEND scaled "<Time sector=\"${sector}\">${whole}.${part}</Time>")
  endforeach()
  string(APPEND categories "    <Category category=\"${category}\">${scaled}</Category>\n")
endforeach()

set(text "  <!-- ${STAGE_NAME}: the fastest of a full field of computer drivers (racedemo) -->\n")
foreach(key IN LISTS KEYS)
  string(APPEND text "  <Stage key=\"${key}\">\n${categories}  </Stage>\n")
endforeach()
file(WRITE ${OUT} "${text}")
