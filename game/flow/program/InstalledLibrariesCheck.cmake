# The program loads the libraries that register themselves at start-up (the career mode
# and its pages, the race graphics' registrations, the race's network start, the run
# report's watches and lines): each must be
# among the libraries the program needs, or its registrations never run.
if(NOT QEL2)
  message(FATAL_ERROR "QEL2 names the program to check")
endif()
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${QEL2} RESOLVED_DEPENDENCIES_VAR _resolved
     UNRESOLVED_DEPENDENCIES_VAR _unresolved)
set(_names)
foreach(_lib ${_resolved} ${_unresolved})
  get_filename_component(_name ${_lib} NAME)
  list(APPEND _names ${_name})
endforeach()
foreach(_wanted libcareer.so libcareerpages.so libraceregistration.so libnetsync.so libflowreports.so)
  list(FIND _names ${_wanted} _at)
  if(_at EQUAL -1)
    message(FATAL_ERROR "${QEL2} does not load ${_wanted}: its start-up registrations would not run")
  endif()
endforeach()
message(STATUS "the self-registering libraries are loaded")
