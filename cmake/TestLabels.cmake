# Which tests each sanitizer run takes, decided here and nowhere else.
#
# Every CTest test gets its labels when its folder's CMakeLists.txt has been read (a call
# deferred by the add_test below, so that properties set after add_test, such as a virtual
# display's lock, are seen):
#   window   the test runs on a virtual X server (qel_on_virtual_display). Only the plain
#            run takes these: each draws with Mesa's software rasteriser on every core,
#            whose own threads ThreadSanitizer cannot follow, and the headless runs drive
#            the same game code under both sanitizers.
#   address  AddressSanitizer with UndefinedBehaviorSanitizer: every library's unit tests,
#            every fuzz corpus replay, every tool's check, and the program's runs that read
#            bytes from outside, short ones (QEL_ADDRESS_RUNS: damaged saves, stages and
#            archives, a mod archive, the launcher's files, refused settings and switches),
#            and two career championships' races that follow an earlier race.
#   thread   ThreadSanitizer: the unit tests that start threads (QEL_THREAD_TESTS) and a few
#            short runs of the program's main loop with its worker and of the online
#            service (QEL_THREAD_RUNS).
# The plain run takes every test whatever its labels. scripts/test.sh under QEL_SANITIZE
# runs `ctest -L <label>` and builds only the target `qel_tests_<label>`, which depends on
# every program the tests of that label run (the test's own program and every
# $<TARGET_FILE:...> its command names) and on the sample build, so that the sanitizer
# builds compile nothing no test of theirs needs.
#
include_guard(GLOBAL)

# The program's runs: a test named qel2_..., or whose command runs one of QEL_RUN_PROGRAMS
# (the game and the demo programs, which play or race for thousands of frames; each takes
# minutes under a sanitizer where it takes seconds plain). The plain run takes all of them;
# a sanitizer run only those named for it here, one run for each code path it is there for.
set(QEL_RUN_PROGRAMS Qel2 racedemo onlinedemo drivedemo)

# AddressSanitizer: the runs that read bytes from outside, each short: damaged saves, stages
# and archives, a mod archive, the launcher's files and settings, refused settings and
# switches; and two of a career's later races, where one race's objects outlive the next's
# loading. The other long races and championships only repeat what these and the unit tests
# run.
set(QEL_ADDRESS_RUNS
  "^qel2_(start|progression_damaged|progression_failures|options_saved|records_open|gallery)$"
  "^qel2_(rally_save_damaged|championship_save_damaged|career_damaged_continue_told)$"
  "^qel2_refused_progression_damaged_(rally|championship|career|party)$"
  "^qel2_refused_progression_newer_(rally|championship|career|party)$"
  "^qel2_(stage_damaged_lines|without_installation|second_instance_refused|empty_display)$"
  "^qel2_(modding_translation|modding_mod_archive)$"
  # A career's championship raced after the career's first rally: its race loads the crew and
  # the stage's world again, where freed objects of the race before were read once (the
  # championship's first stage, retired at once; its second rally, which ends the championship).
  "^qel2_career_championship_(retire|won)$"
  "^racedemo_(crafted_data|usage.*|stage_needs_ai|unknown_stage)$"
  "^onlinedemo_(usage_.*|ghost_unknown_car)$" "^drivedemo_every_.*$")
# The other tests whose command reads outside bytes join the address run but these: the
# sample packed again (a run the plain build has made already), and the docs' commands
# checked against every program's switches (which needs every program built, and reads only
# the committed pages).
set(QEL_ADDRESS_LEFT_OUT "^sample_data_mix_reproducible$" "^doc_commands(_drift)?$")

# ThreadSanitizer: the test programs that start threads, found by running each with
# pthread_create counted: the file system's worker and the resources' loader (under the
# libraries that load through them), the render scheduler, the sound device's feeder, the
# network, the online service and its password and record workers, saves, the launcher's
# account check. A test program that starts none has nothing for the sanitizer to watch.
set(QEL_THREAD_TESTS
  "^engine_tests$" "^platform_audio_" "^enginerender_tests$" "^zunutils_tests$" "^genericlib_tests$"
  "^iolib_tests$" "^db_tests$" "^resources_tests$" "^renderlib_tests$" "^uirender_tests$"
  "^network_tests$" "^onlineservice_tests$" "^onlinekit_tests$" "^onlinelib_tests$"
  "^savesystem_tests$" "^savegame_tests$" "^dialogs_tests$" "^startdeck_tests$"
  "^gamelib_tests$" "^gameflow_tests$" "^gclib_tests$" "^graphicmodules_tests$"
  "^racegraphics_tests$" "^vehiclegraphics_tests$" "^cameralib_tests$" "^trackobjects_tests$"
  "^racecameras_tests$" "^racesetup_tests$" "^contentbrowser_tests$" "^menucontrollers_tests$"
  "^menutesting_tests$" "^sampleload$")
# And the runs of the program's main loop with its worker (a single stage loaded and raced,
# the progression saved), the online service started by its program and by the game's
# online pages (a match searched for, the service lost in the lobby).
set(QEL_THREAD_RUNS
  "^qel2_(single_stage|progression_saved)$"
  "^qel2_(online_search|online_lobby_service_lost)$"
  "^onlinedemo_service_(start|stop)$" "^olservice_add_points$")

# The runs long under AddressSanitizer, each with its rough CPU seconds there (up to six
# minutes, where the plain run takes half a minute), the longest first. Under
# QEL_SANITIZE=address each gets these seconds as its CTest COST, so that CTest starts them
# first even in a fresh build folder, which has no times of earlier runs: started late, one
# of them ran alone at the end of the run while the other core idled. A test that becomes
# long joins by its name here.
set(QEL_ADDRESS_LONG_RUNS
  "^qel2_career_championship_won$" 350
  "^tools_listings_build_back$" 180
  "^trackgen_tests$" 95
  "^qel2_career_championship_retire$" 80
  "^racedemo_crafted_data$" 40)

# The plain run's longest tests, each with its rough wall seconds there (the online and
# window runs wait on the game's own time, so their seconds are mostly not CPU), the longest
# first: in the plain build each gets these seconds as its CTest COST. In a fresh build folder
# CTest otherwise starts the tests in the order they were added, and on 15 cores at rest the
# window check of the render library, started as about the 800th of 817, ran alone for its
# last two minutes.
set(QEL_PLAIN_LONG_RUNS
  "^qel2_window_render$" 120
  "^qel2_online_(head_to_head_series|stage_vote)$" 90
  "^qel2_online_(super_special_results|rally_vote)$" 75
  "^qel2_online_two_games_braking$" 70
  "^qel2_window_play$" 60
  "^qel2_online_(championship|rematch)$" 50
  "^qel2_career_(season_recap|qel_championship_won)$" 45
  "^qel2_online_(championship_overview_refill|overview_refill)$" 40
  "^qel2_window_(environment|focus)$" 35
  "^qel2_career_(championship_won|championship_won_loaded)$" 35)

# Set by the project, never by a test: the labels above and the programs of each.
set(_qel_labels address thread)

# Records what a test runs, then defers its labelling to the end of its folder. The
# built-in add_test stays reachable as _add_test.
function(add_test)
  # Each argument passed on as it came, semicolons and all.
  set(_call "_add_test(")
  math(EXPR _last "${ARGC} - 1")
  foreach(_i RANGE ${_last})
    string(APPEND _call " [=======[${ARGV${_i}}]=======]")
  endforeach()
  cmake_language(EVAL CODE "${_call})")
  cmake_parse_arguments(PARSE_ARGV 0 T "" "NAME" "COMMAND")
  if(NOT T_NAME)
    return()
  endif()
  set(_needs)
  list(GET T_COMMAND 0 _first)
  if(TARGET "${_first}")
    list(APPEND _needs ${_first})
  endif()
  foreach(_arg IN LISTS T_COMMAND)
    string(REGEX MATCHALL "\\$<TARGET_FILE(_DIR)?:[A-Za-z0-9_.+-]+>" _refs "${_arg}")
    foreach(_ref IN LISTS _refs)
      string(REGEX REPLACE "^\\$<TARGET_FILE(_DIR)?:([^>]+)>$" "\\2" _t "${_ref}")
      list(APPEND _needs ${_t})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _needs)
  set_property(GLOBAL PROPERTY QEL_TEST_NEEDS_${T_NAME} ${_needs})
  set_property(GLOBAL APPEND PROPERTY QEL_ALL_TESTS ${T_NAME})
  get_property(_pending DIRECTORY PROPERTY QEL_TESTS_TO_LABEL)
  if(NOT _pending)
    cmake_language(DEFER CALL _qel_label_folder_tests)
  endif()
  set_property(DIRECTORY APPEND PROPERTY QEL_TESTS_TO_LABEL ${T_NAME})
endfunction()

# The COST a test takes from a long runs' list (its first pattern that matches), or nothing.
function(_qel_long_run_cost list test out)
  set(${out} "" PARENT_SCOPE)
  set(_pattern "")
  foreach(_item IN LISTS ${list})
    if(_pattern STREQUAL "")
      set(_pattern "${_item}")
    else()
      if(test MATCHES "${_pattern}")
        set(${out} ${_item} PARENT_SCOPE)
        return()
      endif()
      set(_pattern "")
    endif()
  endforeach()
endfunction()

function(_qel_label_folder_tests)
  get_property(_tests DIRECTORY PROPERTY QEL_TESTS_TO_LABEL)
  foreach(_test IN LISTS _tests)
    get_property(_needs GLOBAL PROPERTY QEL_TEST_NEEDS_${_test})
    # The programs a test runs that its command does not name (QEL_NEEDS, set by its folder).
    get_test_property(${_test} QEL_NEEDS _extra)
    if(_extra)
      list(APPEND _needs ${_extra})
    endif()
    get_test_property(${_test} RESOURCE_LOCK _locks)
    get_test_property(${_test} LABELS _labels)
    if(NOT _labels)
      set(_labels)
    endif()
    set(_program_run OFF)
    if(_test MATCHES "^qel2_")
      set(_program_run ON)
    endif()
    foreach(_t IN LISTS _needs)
      if(_t IN_LIST QEL_RUN_PROGRAMS)
        set(_program_run ON)
      endif()
    endforeach()
    # Each label's lists: a run joins by its name; any other test joins the address run
    # unless left out, and the thread run by its name.
    if(_program_run)
      set(_address_lists QEL_ADDRESS_RUNS)
      set(_address_default OFF)
    else()
      set(_address_lists)
      set(_address_default ON)
    endif()
    set(_thread_lists QEL_THREAD_TESTS QEL_THREAD_RUNS)
    if(_locks MATCHES "virtual_display_")
      list(APPEND _labels window)
    else()
      set(_address ${_address_default})
      foreach(_re IN LISTS ${_address_lists})
        if(_test MATCHES "${_re}")
          set(_address ON)
        endif()
      endforeach()
      if(NOT _program_run)
        foreach(_re IN LISTS QEL_ADDRESS_LEFT_OUT)
          if(_test MATCHES "${_re}")
            set(_address OFF)
          endif()
        endforeach()
      endif()
      set(_thread OFF)
      foreach(_list IN LISTS _thread_lists)
        foreach(_re IN LISTS ${_list})
          if(_test MATCHES "${_re}")
            set(_thread ON)
          endif()
        endforeach()
      endforeach()
      if(_address)
        list(APPEND _labels address)
        set_property(GLOBAL APPEND PROPERTY QEL_ADDRESS_LABELLED_TESTS ${_test})
      endif()
      if(_thread)
        list(APPEND _labels thread)
      endif()
    endif()
    set_tests_properties(${_test} PROPERTIES LABELS "${_labels}")
    set(_cost "")
    if(QEL_SANITIZE STREQUAL "address")
      _qel_long_run_cost(QEL_ADDRESS_LONG_RUNS ${_test} _cost)
    elseif(QEL_SANITIZE STREQUAL "")
      _qel_long_run_cost(QEL_PLAIN_LONG_RUNS ${_test} _cost)
    endif()
    if(_cost)
      set_tests_properties(${_test} PROPERTIES COST ${_cost})
    endif()
    foreach(_label IN LISTS _labels)
      if(_label IN_LIST _qel_labels)
        set_property(GLOBAL APPEND PROPERTY QEL_LABEL_NEEDS_${_label} ${_needs})
      endif()
    endforeach()
  endforeach()
endfunction()

# The target of each label: every program its tests run, and the sample they read. Called
# at the end of the top folder, when every folder's tests have their labels. It also writes
# QEL_LABELS_UNMATCHED, the names of the lists above that match no test (a test renamed or
# removed would otherwise leave a sanitizer run without a word), which the check
# "test_labels" reads.
set(QEL_LABELS_UNMATCHED ${CMAKE_BINARY_DIR}/test-labels-unmatched.txt)
function(qel_label_targets)
  get_property(_all GLOBAL PROPERTY QEL_ALL_TESTS)
  set(_unmatched "")
  # The long runs' lists hold a pattern and its seconds in turn: the patterns alone.
  foreach(_long QEL_ADDRESS_LONG_RUNS QEL_PLAIN_LONG_RUNS)
    set(_qel_patterns_of_${_long})
    set(_pattern "")
    foreach(_item IN LISTS ${_long})
      if(_pattern STREQUAL "")
        set(_pattern "${_item}")
        list(APPEND _qel_patterns_of_${_long} "${_item}")
      else()
        if(NOT _item MATCHES "^[1-9][0-9]*$")
          string(APPEND _unmatched "${_long}: ${_pattern} has no seconds (${_item})\n")
        endif()
        set(_pattern "")
      endif()
    endforeach()
    if(NOT _pattern STREQUAL "")
      string(APPEND _unmatched "${_long}: ${_pattern} has no seconds\n")
    endif()
  endforeach()
  foreach(_list QEL_ADDRESS_RUNS QEL_ADDRESS_LEFT_OUT QEL_THREAD_TESTS QEL_THREAD_RUNS
          _qel_patterns_of_QEL_ADDRESS_LONG_RUNS _qel_patterns_of_QEL_PLAIN_LONG_RUNS)
    # An address long run's pattern names a test of the address run (its COST orders nothing
    # else); a plain one any test.
    set(_list_name ${_list})
    set(_candidates ${_all})
    set(_what "test")
    if(_list STREQUAL "_qel_patterns_of_QEL_ADDRESS_LONG_RUNS")
      set(_list_name QEL_ADDRESS_LONG_RUNS)
      get_property(_candidates GLOBAL PROPERTY QEL_ADDRESS_LABELLED_TESTS)
      set(_what "test of the address run")
    elseif(_list STREQUAL "_qel_patterns_of_QEL_PLAIN_LONG_RUNS")
      set(_list_name QEL_PLAIN_LONG_RUNS)
    endif()
    foreach(_re IN LISTS ${_list})
      # Each alternative of a pattern on its own: "^qel2_(a|b)$" is "^qel2_a$" and "^qel2_b$".
      set(_alternatives "${_re}")
      if(_re MATCHES "^\\^([a-z0-9_]*)\\((.*)\\)\\$$")
        set(_prefix "${CMAKE_MATCH_1}")
        string(REPLACE "|" ";" _names "${CMAKE_MATCH_2}")
        set(_alternatives)
        foreach(_n IN LISTS _names)
          list(APPEND _alternatives "^${_prefix}${_n}$")
        endforeach()
      endif()
      foreach(_alt IN LISTS _alternatives)
        # A build reading another's sample has none of the sample's own tests.
        if(QEL_SAMPLE_FROM AND _alt MATCHES "^\\^sample_")
          continue()
        endif()
        set(_found OFF)
        foreach(_test IN LISTS _candidates)
          if(_test MATCHES "${_alt}")
            set(_found ON)
            break()
          endif()
        endforeach()
        if(NOT _found)
          string(APPEND _unmatched "${_list_name}: ${_alt} names no ${_what}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  file(WRITE ${QEL_LABELS_UNMATCHED} "${_unmatched}")
  foreach(_label IN LISTS _qel_labels)
    get_property(_needs GLOBAL PROPERTY QEL_LABEL_NEEDS_${_label})
    list(REMOVE_DUPLICATES _needs)
    set(_deps)
    foreach(_t IN LISTS _needs ITEMS sample_installation sample_packages sample_saves)
      if(TARGET ${_t})
        list(APPEND _deps ${_t})
      endif()
    endforeach()
    add_custom_target(qel_tests_${_label})
    if(_deps)
      add_dependencies(qel_tests_${_label} ${_deps})
    endif()
  endforeach()
endfunction()
