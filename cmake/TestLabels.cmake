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
#            bytes from outside (QEL_ADDRESS_PROGRAM_RUNS: saves and settings read back,
#            damaged ones refused, packages, photos, ghosts and records, the online
#            service's answers, the sample's stages raced).
#   thread   ThreadSanitizer: every test that starts a thread (below).
# The plain run takes every test whatever its labels. scripts/test.sh under QEL_SANITIZE
# runs `ctest -L <label>` and builds only the target `qel_tests_<label>`, which depends on
# every program the tests of that label run (the test's own program and every
# $<TARGET_FILE:...> its command names) and on the sample build, so that the sanitizer
# builds compile nothing no test of theirs needs.
#
include_guard(GLOBAL)

# The program's runs (a test named qel2_..., or whose command runs Qel2) are many and each
# plays the game for thousands of frames: the sanitizer runs take those named here, and
# the plain run all of them.
set(QEL_ADDRESS_PROGRAM_RUNS
  "^qel2_(start|ui_start|installed_libraries|stop_in|first_start|first_start_expert|single_stage|rally_raced)$"
  "^qel2_(progression_saved|progression_damaged|progression_failures|options_saved|controls|controls_device)$"
  "^qel2_(records|records_open|rally_save_damaged|championship_save_damaged|career_championship_saved)$"
  "^qel2_(career_championship_won_loaded|career_hub_leave_saved|tournament_continued|rally_continued)$"
  "^qel2_(championship_continued|party_rally_continued|party_championship_continued|single_stage_ghost)$"
  "^qel2_(time_attack_own_ghost|time_attack_record|car_setup_preset|photo_manage|gallery|replay_photo)$"
  "^qel2_(online_create_packages_hosted|online_search_pack_join|online_search_join_wrong_password)$"
  "^qel2_(online_pictures|online_pictures_login_lost|online_photo_upload|online_time_records)$"
  "^qel2_(online_lobby_service_lost|online_results_service_lost|online_invite_error)$"
  "^qel2_(window_start_headless|window_generated_stage|sound_device)$")
# The game's main loop with its worker (the loader of each mode's race), its saves, its
# sound device and its online service and network: one run of each mode raced, the saves,
# the sound and the online runs that exchange with the service and another player.
set(QEL_THREAD_PROGRAM_RUNS
  "^qel2_(start|single_stage|super_stage_raced|time_attack_raced|academy_raced|rally_raced)$"
  "^qel2_(championship_raced|party_stage_raced|party_rally_raced|party_championship_raced|career_race)$"
  "^qel2_(progression_saved|options_saved|career_championship_saved|rally_continued|photo_manage|gallery)$"
  "^qel2_(sound_device|sound_drive|sound_output|window_play_headless)$"
  "^qel2_(online_search_join|online_search_join_wrong_password|online_pictures|online_lobby_service_lost)$"
  "^qel2_(online_two_games|online_race_results|online_spectator|online_invite_race)$")

# Any other test joins the thread run when one of these holds:
#  - its name matches QEL_THREAD_TESTS (unit test programs whose code or whose library's
#    code starts threads: the file system's worker, the resources' loader, the render
#    scheduler, the sound device's feeder, the network, the online service and its password
#    workers, saves, the launcher's account check);
#  - its command runs one of QEL_THREAD_PROGRAMS (the game with its main loop and worker,
#    the online service, the demo programs that race or load on worker threads).
# Not by what a program links: nearly every one links the network library and through it the
# online service, whose thread starts only where a test drives it.
set(QEL_THREAD_TESTS
  "^engine_tests$" "^platform_audio_" "^platform_input_tests$" "^enginerender" "^zunutils_tests$"
  "^onlineservice_tests$" "^onlinekit_tests$" "^genericlib_tests$" "^iolib_tests$" "^db_tests$"
  "^gamelib_tests$" "^racegraphics_tests$" "^renderlib_tests$" "^network_tests$"
  "^savesystem_tests$" "^savegame_tests$" "^dialogs_tests$" "^gclib_tests$" "^resources_tests$"
  "^uirender_tests$" "^startdeck_tests$" "^netsync" "^gameflow_tests$" "^gameonline_tests$"
  "^race_tests$" "^phantom_tests$" "^onlinelib_tests$" "^soundlib_tests$" "^audio_tests$")
set(QEL_THREAD_PROGRAMS Qel2 olservice onlinedemo racedemo drivedemo sampleload launcheraccount
  qel2_sound_drive_check qel2_sound_output_check)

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

function(_qel_label_folder_tests)
  get_property(_tests DIRECTORY PROPERTY QEL_TESTS_TO_LABEL)
  foreach(_test IN LISTS _tests)
    get_property(_needs GLOBAL PROPERTY QEL_TEST_NEEDS_${_test})
    get_test_property(${_test} RESOURCE_LOCK _locks)
    get_test_property(${_test} LABELS _labels)
    if(NOT _labels)
      set(_labels)
    endif()
    set(_program_run OFF)
    if(_test MATCHES "^qel2_" OR "Qel2" IN_LIST _needs)
      set(_program_run ON)
    endif()
    if(_locks MATCHES "virtual_display_")
      list(APPEND _labels window)
    elseif(_program_run)
      foreach(_label address thread)
        string(TOUPPER ${_label} _list)
        foreach(_re IN LISTS QEL_${_list}_PROGRAM_RUNS)
          if(_test MATCHES "${_re}")
            list(APPEND _labels ${_label})
            break()
          endif()
        endforeach()
      endforeach()
    else()
      list(APPEND _labels address)
      set(_threads OFF)
      foreach(_re IN LISTS QEL_THREAD_TESTS)
        if(_test MATCHES "${_re}")
          set(_threads ON)
        endif()
      endforeach()
      foreach(_t IN LISTS _needs)
        if(_t IN_LIST QEL_THREAD_PROGRAMS)
          set(_threads ON)
        endif()
      endforeach()
      if(_threads)
        list(APPEND _labels thread)
      endif()
    endif()
    set_tests_properties(${_test} PROPERTIES LABELS "${_labels}")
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
  foreach(_list QEL_ADDRESS_PROGRAM_RUNS QEL_THREAD_PROGRAM_RUNS QEL_THREAD_TESTS)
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
        set(_found OFF)
        foreach(_test IN LISTS _all)
          if(_test MATCHES "${_alt}")
            set(_found ON)
            break()
          endif()
        endforeach()
        if(NOT _found)
          string(APPEND _unmatched "${_list}: ${_alt} names no test\n")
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
