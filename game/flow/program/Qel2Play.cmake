# Plays an input script on Qel2, headless, on the sample installation (ROOT) at the fixed
# frame time, with its report, as the checks of the program's menus and modes do. A run that
# does not end with 0 fails the check, named by WHAT. Sets `text` to what the run printed
# (its report and its errors) and `err` to its errors alone. Further arguments are passed
# to Qel2 (`--answer=...`). A wait of the script unmet for five minutes ends the run as
# failed, with its report: a check whose game never gets there says where it stood.
function(qel2_play script what timeout)
  execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --wait-seconds=300 --report --no-window
                          --input-script=${script} ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE errors TIMEOUT ${timeout})
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "Qel2 ${what} ended with ${code}:\n${out}${errors}")
  endif()
  # Every jump the game asks of a shipped flow is one the flow names: a label a flow drops
  # leaves the player where he was, perhaps for good. UNHANDLED (a regular expression) is the
  # list a check expects instead of none.
  if(out MATCHES "Qel2 unhandled flow labels: ([^\n]*)\n")
    set(unhandled "${CMAKE_MATCH_1}")
    if(DEFINED UNHANDLED)
      if(NOT unhandled MATCHES "^${UNHANDLED}$")
        message(FATAL_ERROR "Qel2 ${what} should drop the flow labels '${UNHANDLED}', not '${unhandled}':\n${out}${errors}")
      endif()
    elseif(NOT unhandled STREQUAL "none")
      message(FATAL_ERROR "Qel2 ${what}: a flow dropped labels it does not name (${unhandled}):\n${out}${errors}")
    endif()
  endif()
  set(text "${out}${errors}" PARENT_SCOPE)
  set(err "${errors}" PARENT_SCOPE)
endfunction()

# The progression a run saved is in the player's folder of the check (WORK/appdata).
function(qel2_expect_saved_progression)
  file(GLOB_RECURSE saved RELATIVE ${WORK}/appdata ${WORK}/appdata/*Progression*)
  if(NOT saved)
    file(GLOB_RECURSE all RELATIVE ${WORK} ${WORK}/*)
    message(FATAL_ERROR "Qel2 should write the progression into the player's folder; it holds: ${all}")
  endif()
endfunction()

# A second run in the same folder that only starts and rests on the main menu: it must load
# the progression saved before. Sets `text` to what it printed.
function(qel2_rest_with_saved_progression)
  file(WRITE ${WORK}/rest.txt "# the start page, then the main menu a while\nwait Start\n0 pad 0:start\nwait maybe:FirstBootInit\n0 pad 0:ok\nwait Main\n30 end\n")
  qel2_play(${WORK}/rest.txt "on the main menu" 600)
  if(NOT text MATCHES "Qel2 saves: LoadProgression SUCCESS\n")
    message(FATAL_ERROR "Qel2 should load the saved progression at start:\n${text}")
  endif()
  set(text "${text}" PARENT_SCOPE)
endfunction()

# What every scripted run's report must hold: each of EXPECT's patterns, the script played to
# its end, and every file of the pages it opened found.
function(qel2_check_scripted_report text script)
  foreach(expected IN LISTS EXPECT)
    if(NOT text MATCHES "${expected}")
      message(FATAL_ERROR "Qel2 with ${script} should report '${expected}':\n${text}")
    endif()
  endforeach()
  if(NOT text MATCHES "Qel2 inputs: [^\n]*, end\n")
    message(FATAL_ERROR "Qel2 with ${script} should end on the script's end:\n${text}")
  endif()
  if(text MATCHES "IOError Callback")
    message(FATAL_ERROR "Qel2 with ${script} should find every file of the pages it opened:\n${text}")
  endif()
endfunction()

# Sets one byte in the middle of FILE to 0 (the first from the middle that is not 0 already),
# as a failing disk would, with the dd program (DD); sets `damaged` to the file's SHA256 after.
function(qel2_damage_middle_byte file)
  file(SIZE ${file} size)
  math(EXPR at "${size} / 2")
  file(READ ${file} byte OFFSET ${at} LIMIT 1 HEX)
  while(byte STREQUAL "00" AND at LESS size)
    math(EXPR at "${at} + 1")
    file(READ ${file} byte OFFSET ${at} LIMIT 1 HEX)
  endwhile()
  file(SHA256 ${file} good)
  execute_process(COMMAND ${DD} if=/dev/zero of=${file} bs=1 seek=${at} count=1 conv=notrunc
                  RESULT_VARIABLE code ERROR_QUIET)
  file(SHA256 ${file} after)
  if(NOT code EQUAL 0 OR after STREQUAL good)
    message(FATAL_ERROR "dd could not change the byte at ${at} of ${file} (${code})")
  endif()
  set(damaged ${after} PARENT_SCOPE)
endfunction()
