# Every menu movie of the sample installation comes with the two files the movie player
# opens beside it: its text dictionary "Menu\Text\<movie>.ztd" and its texture set
# "GfxPak\<movie>.lib". A file the archives lack is an input-output error the program
# reports to the player each time the page opens.
execute_process(COMMAND ${MIXTOOL} list ${ROOT}/data.mix RESULT_VARIABLE code OUTPUT_VARIABLE listing
                ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "mixtool cannot list ${ROOT}/data.mix (${code}): ${err}")
endif()
string(REPLACE "\\" "/" listing "\n${listing}")
string(REGEX MATCHALL "\nMenu/[^/\t\n]+\\.mwf\t" movies "${listing}")
list(LENGTH movies count)
if(count EQUAL 0)
  message(FATAL_ERROR "data.mix lists no menu movie:\n${listing}")
endif()
set(missing "")
foreach(entry IN LISTS movies)
  string(REGEX REPLACE "^\nMenu/([^/\t\n]+)\\.mwf\t$" "\\1" movie "${entry}")
  foreach(companion "Menu/Text/${movie}.ztd" "GfxPak/${movie}.lib")
    string(FIND "${listing}" "\n${companion}\t" at)
    if(at EQUAL -1)
      string(APPEND missing "  ${companion} (for Menu/${movie}.mwf)\n")
    endif()
  endforeach()
endforeach()
if(NOT missing STREQUAL "")
  message(FATAL_ERROR "the sample's data.mix lacks movie companions:\n${missing}")
endif()
message(STATUS "${count} menu movie(s), each with its text dictionary and texture set")
