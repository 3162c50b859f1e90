# The opponents' level acts through the rubber band: a computer driver racing the long stage
# ahead of a slower player (racedemo --player-pace), at the lowest level and at the highest,
# finishes at the highest at least 3 % faster, the lowest level's entry holding it back when
# it runs far ahead of the player.
# -DRACEDEMO=racedemo -DROOT=the installation -DSTAGE=the stage -DPACE=the player's pace
set(_times "")
foreach(_level 0 9)
  execute_process(COMMAND ${RACEDEMO} --ai 1 --stage ${STAGE} --difficulty ${_level} --player-pace ${PACE} ${ROOT}
                  RESULT_VARIABLE _code OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _code EQUAL 0)
    message(FATAL_ERROR "racedemo at level ${_level} ended with ${_code}:\n${_out}${_err}")
  endif()
  if(NOT _out MATCHES "car 1 \\(computer\\): ([0-9]+[.][0-9]+) s")
    message(FATAL_ERROR "racedemo at level ${_level} reports no finish of the computer driver:\n${_out}")
  endif()
  list(APPEND _times ${CMAKE_MATCH_1})
endforeach()
list(GET _times 0 _lowest)
list(GET _times 1 _highest)
# CMake's arithmetic is whole numbers: the times in hundredths.
string(REPLACE "." "" _low "${_lowest}")
string(REPLACE "." "" _high "${_highest}")
math(EXPR _high_scaled "${_high} * 100")
math(EXPR _bound "${_low} * 97")
message(STATUS "the computer driver: ${_lowest} s at the lowest level, ${_highest} s at the highest")
if(_high_scaled GREATER _bound)
  message(FATAL_ERROR "at the highest level the computer driver finishes in ${_highest} s, not 3 % faster "
                      "than the lowest level's ${_lowest} s")
endif()
