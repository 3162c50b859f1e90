# Runs Qel2 headless on the sample installation with a committed input script (SCRIPT), as
# a person's keys and pads would drive it: the run must end on the script's end with 0,
# every wait of the script met, and its report must match each regular expression of
# EXPECT (a list). With RUNS greater than 1 the script is run that many times and every run
# must take the same number of frames: the game reaches each point in the same frame count
# on every run. No page on the way may miss a file, and the script fires no label itself.
# With KEPT (a list of regular expressions) a further run in the last run's folder starts
# and rests on the main menu: it must load the progression the script saved and report each
# of KEPT, so what the script changed survives a restart of the game.
# With AGAIN (a list of regular expressions) the script is played once more in the last run's
# folder, on what the runs before saved, and that run must report each of AGAIN; with
# AGAIN_SCRIPT that run plays AGAIN_SCRIPT instead (the player makes other choices there).
# GONE (a list of file patterns) must match nothing in the player's folder after each run: what
# the script deleted is no longer there.
# RACE=ON: the script races, and its races must hold what any race holds on the way
# (qel2_check_race_on_the_way).
# ANSWER (optional) answers every question the run asks with that choice (YES, NO ...).
# AGREE (optional) pairs regular expressions that each catch one time of the report (as "9.37"):
# the two of a pair must agree to within a hundredth.
# SWITCHES (optional, nine 0 or 1): every run starts on a launcher's "Settings.dat" holding
# those graphics switches (fog, depth of field, wet effects, bloom, dynamic shadows, particles,
# motion blur, a reserved one, hi-res textures), the rest of the record empty, as a player
# who switched them so before would.
# PACKAGES (optional, a list of built package folders): every run plays an installation of
# its own under WORK with those downloadable packages installed (qel2_own_installation).
# STAGE_LINES (optional, a list of stages' centre lines, with TRACKGEN the tool): the results
# pages must show each line's stage with the length and surface shares trackgen measures on
# the line ("5057 m, tarmac 64 % and gravel 36 %"), as the database the build made from them
# gives them.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(PACKAGES)
  qel2_own_installation(${WORK}/installation ${PACKAGES})
  set(ROOT ${WORK}/installation)
endif()
if(NOT RUNS)
  set(RUNS 1)
endif()
file(READ ${SCRIPT} script)
# (A mode the game-mode page does not list yet is entered by its label: LABELS=allowed.)
if(NOT LABELS STREQUAL "allowed" AND script MATCHES "\n[0-9]+[ \t]+label[ \t]")
  message(FATAL_ERROR "${SCRIPT} fires a label itself: it is to drive the menus by keys and pads")
endif()
set(frames "")
foreach(run RANGE 1 ${RUNS})
  # Each run on settings of its own, as a first start would be.
  set(ENV{QEL_APPDATA} ${WORK}/appdata${run})
  set(ENV{XDG_CONFIG_HOME} ${WORK}/config${run})
  if(SWITCHES)
    qel2_launcher_switches(${WORK}/appdata${run} "${SWITCHES}")
  endif()
  if(ANSWER)
    qel2_play(${SCRIPT} "with ${SCRIPT}" 900 --answer=${ANSWER})
  else()
    qel2_play(${SCRIPT} "with ${SCRIPT}" 900)
  endif()
  qel2_check_scripted_report("${text}" ${SCRIPT})
  if(RACE)
    qel2_check_race_on_the_way("${text}" "with ${SCRIPT}")
  endif()
  foreach(line IN LISTS STAGE_LINES)
    execute_process(COMMAND ${TRACKGEN} shares ${line} RESULT_VARIABLE rc OUTPUT_VARIABLE shares ERROR_VARIABLE why)
    if(NOT rc EQUAL 0 OR NOT shares MATCHES "^length ([0-9]+)")
      message(FATAL_ERROR "trackgen shares ${line} failed (${rc}): ${why}")
    endif()
    set(shown "${CMAKE_MATCH_1} m")
    set(joint ", ")
    string(REGEX MATCHALL "\n[A-Z_0-9]+ [0-9.]+ [1-9][0-9]*" parts "${shares}")
    foreach(part IN LISTS parts)
      string(REGEX MATCH "([A-Z_0-9]+) [0-9.]+ ([0-9]+)" _ "${part}")
      string(TOLOWER "${CMAKE_MATCH_1}" surface)
      string(APPEND shown "${joint}${surface} ${CMAKE_MATCH_2} %")
      set(joint " and ")
    endforeach()
    if(NOT text MATCHES "Qel2 stage results rows shown: [^\n]*${shown}:")
      string(REGEX MATCH "Qel2 stage results rows shown: [^\n]*" rows "${text}")
      message(FATAL_ERROR "Qel2 with ${SCRIPT} should show ${line}'s stage as trackgen measures it, \"${shown}\":\n${rows}")
    endif()
  endforeach()
  if(NOT text MATCHES "Qel2 main loop: ([0-9]+) frames")
    message(FATAL_ERROR "Qel2 with ${SCRIPT} should say how many frames it ran:\n${text}")
  endif()
  list(APPEND frames ${CMAKE_MATCH_1})
  foreach(pattern IN LISTS SAVED)
    file(GLOB_RECURSE saved RELATIVE ${WORK}/appdata${run} ${WORK}/appdata${run}/${pattern})
    if(NOT saved)
      file(GLOB_RECURSE all RELATIVE ${WORK} ${WORK}/*)
      message(FATAL_ERROR "Qel2 with ${SCRIPT} should leave ${pattern} in the player's folder; it holds: ${all}")
    endif()
  endforeach()
  foreach(pattern IN LISTS GONE)
    file(GLOB_RECURSE left RELATIVE ${WORK}/appdata${run} ${WORK}/appdata${run}/${pattern})
    if(left)
      message(FATAL_ERROR "Qel2 with ${SCRIPT} should leave no ${pattern} in the player's folder; it holds: ${left}")
    endif()
  endforeach()
  message(STATUS "run ${run}: ${CMAKE_MATCH_1} frames\n${text}")
  # AGREE: pairs of regular expressions, each catching one time in seconds with hundredths
  # (as "9.37"); the two times of a pair must agree to within a hundredth (one report may
  # round where another cuts).
  list(LENGTH AGREE agree_count)
  if(agree_count GREATER 0)
    math(EXPR agree_last "${agree_count} - 1")
    foreach(first RANGE 0 ${agree_last} 2)
      math(EXPR second "${first} + 1")
      list(GET AGREE ${first} agree_a)
      list(GET AGREE ${second} agree_b)
      set(agree_times "")
      foreach(agree_pattern IN ITEMS "${agree_a}" "${agree_b}")
        set(agree_time "")
        if(text MATCHES "${agree_pattern}")
          set(agree_time "${CMAKE_MATCH_1}")
        endif()
        if(NOT agree_time MATCHES "^[0-9]+[.][0-9][0-9]$")
          message(FATAL_ERROR "Qel2 with ${SCRIPT} should report a time for '${agree_pattern}':\n${text}")
        endif()
        list(APPEND agree_times ${agree_time})
      endforeach()
      list(GET agree_times 0 agree_ta)
      list(GET agree_times 1 agree_tb)
      string(REPLACE "." "" agree_ha ${agree_ta})
      string(REPLACE "." "" agree_hb ${agree_tb})
      string(REGEX REPLACE "^0+([0-9])" "\\1" agree_ha ${agree_ha})
      string(REGEX REPLACE "^0+([0-9])" "\\1" agree_hb ${agree_hb})
      math(EXPR agree_diff "${agree_ha} - ${agree_hb}")
      if(agree_diff GREATER 1 OR agree_diff LESS -1)
        message(FATAL_ERROR "Qel2 with ${SCRIPT} reports ${agree_ta} s for '${agree_a}' "
                            "but ${agree_tb} s for '${agree_b}':\n${text}")
      endif()
    endforeach()
  endif()
endforeach()
list(REMOVE_DUPLICATES frames)
list(LENGTH frames different)
if(different GREATER 1)
  message(FATAL_ERROR "Qel2 with ${SCRIPT} should take the same number of frames on every run, not ${frames}")
endif()
if(KEPT)
  qel2_rest_with_saved_progression()
  foreach(expected IN LISTS KEPT)
    if(NOT text MATCHES "${expected}")
      message(FATAL_ERROR "Qel2 started again after ${SCRIPT} should report '${expected}':\n${text}")
    endif()
  endforeach()
  message(STATUS "started again:\n${text}")
endif()
if(AGAIN)
  if(NOT AGAIN_SCRIPT)
    set(AGAIN_SCRIPT ${SCRIPT})
  endif()
  if(ANSWER)
    qel2_play(${AGAIN_SCRIPT} "again with ${AGAIN_SCRIPT}" 900 --answer=${ANSWER})
  else()
    qel2_play(${AGAIN_SCRIPT} "again with ${AGAIN_SCRIPT}" 900)
  endif()
  foreach(expected IN LISTS AGAIN)
    if(NOT text MATCHES "${expected}")
      message(FATAL_ERROR "Qel2 with ${AGAIN_SCRIPT} played after ${SCRIPT} should report '${expected}':\n${text}")
    endif()
  endforeach()
  if(RACE)
    qel2_check_race_on_the_way("${text}" "with ${AGAIN_SCRIPT} played again")
  endif()
  message(STATUS "played again:\n${text}")
endif()
