# The game's program reaching its last pages and pieces on the sample installation.

# The level-up page after an online race (as qel2_online_race_results races it, the host's
# onlinedemo beside it), the player having raced before: his 2900 overall points are level 9,
# the last of the rookie rank. The online level cheat's press and release in the lobby add
# the width of level 11 (650 points) to the race's gains; the page reveals the gain rows,
# counts the overall meter from 2900 into level 10 (flashed, the bar sound heard), where the
# rank changes: the big rank animation plays before the meter counts on. The class meter, of
# a match of no category, counts nothing, and the page leaves for the lobby by itself after
# its 25 seconds ("GOTO_LOBBY").
add_test(NAME qel2_online_level_up
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/onlinelevelup
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/online_level_up.txt ${_online_service}
                 -DACCOUNTTOOL=$<TARGET_FILE:launcheraccount> -DNICK=guest -DEMAIL=guest@example.org -DPASSWORD=guestpw
                 -DHOST_DEMO=$<TARGET_FILE:onlinedemo> -DHOST_NICK=host -DHOST_EMAIL=host@example.org -DHOST_PASSWORD=hostpw -DHOST_PATIENCE=5
                 -DRACE=${QEL_SAMPLE_ROOT} -DSEED_POINTS=2900
                 "-DEXPECT=Qel2 layer 0 pages: [^\n]*OnlineStartingGrid, OnlineSpecialStageResults, OnlineLevelUP, OnlineLobby\n;Qel2 online level-up: page opened 1 time\\(s\\), rows [2-9]: Stage position \\+[0-9]+, [^;\n]*Taking part \\+650[^;\n]*; total 6[5-9][0-9]; overall meter 2900 to 3[5-6][0-9][0-9] points, level 9 to 10; class meter 0 to 0 points, level 1 to 1; level flashes 1, rank animations 1, bar sounds started 2; left by GOTO_LOBBY, 0 of 1 page\\(s\\) skipped\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/OnlineMenuCheck.cmake)
set_tests_properties(qel2_online_level_up PROPERTIES TIMEOUT 900)
if(QEL_SANITIZE)
  set_tests_properties(qel2_online_level_up PROPERTIES DISABLED TRUE)
endif()

# A downloaded ghost raced in the time attack (logged in as qel2_online_time_records is,
# while the guest has uploaded a ghost of the first rally's first stage): the ghost saved from
# the time records is read again as the stage's online ghost when the time attack takes the
# stage ("LoadOnlinePhantom"), the ghost page, the player having no ghost of his own there,
# focuses it, and its pick is the ghost the race menu shows (the tool's uploaded ghost has
# an empty path: the next check races one with a path).
add_test(NAME qel2_online_time_attack_ghost
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/onlinetimeattackghost
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/online_time_attack_ghost.txt ${_online_service}
                 -DACCOUNTTOOL=$<TARGET_FILE:launcheraccount> -DNICK=host -DEMAIL=host@example.org -DPASSWORD=hostpw
                 -DGHOST_DEMO=$<TARGET_FILE:onlinedemo> -DGHOST_STAGE=TRACK_TEST_UP -DGHOST_TIME=75.5 -DGHOST_OPTION=--car=CAR_ARDENA_A1
                 -DANSWER=DOWNLOAD_CONFIRMED,YES -DSAVED_FILE=GhostSampleon0
                 "-DEXPECT=Qel2 ghost records: page opened 1 time\\(s\\), downloads 1, last saved Sampleon0[^\n]*\n;Qel2 saves: [^\n]*PhantomSaveGame SUCCESS, LoadPhantom SKIPPED, LoadOnlinePhantom SUCCESS[,\n];Qel2 labels: [^\n]*event GHOST_LOADED, GoToGhostSel, GHOST_SELECTED, PROCEED, event EXIT_TO_RACE[,\n];Qel2 race menu page: stage Hill Road Stage, [^\n]*, ghost shown, [^\n]*\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/OnlineMenuCheck.cmake)
set_tests_properties(qel2_online_time_attack_ghost PROPERTIES TIMEOUT 900)

# The downloaded ghost raced (the committed script): the player's own uploaded ghost, which
# has the run's path, comes back from the time records as the stage's online ghost and is
# raced in the next time attack of the stage, picked right of his own saved ghost.
add_test(NAME qel2_online_time_attack_record_raced
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/onlinetimeattackrecordraced
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/online_time_attack_own_record.txt ${_online_service} -DFRAME_TIME=0.04 -DFRAMES=200000
                 -DACCOUNTTOOL=$<TARGET_FILE:launcheraccount> -DNICK=host -DEMAIL=host@example.org -DPASSWORD=hostpw
                 -DANSWER=DOWNLOAD_CONFIRMED,YES
                 "-DEXPECT=Qel2 saves: [^\n]*LoadOnlinePhantom SUCCESS[^\n]*\n;Qel2 race ghosts: 1 at most\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/OnlineMenuCheck.cmake)
set_tests_properties(qel2_online_time_attack_record_raced PROPERTIES TIMEOUT 900)

# The race world's focus volume on the sample's single stage (single_stage.txt): the world
# follows the followed car's body as its focus object and builds the volume from the body's
# box at each frame's synchronisation, in every racing frame.
add_test(NAME qel2_race_world_focus_volume
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/raceworldfocusvolume
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage.txt
                 "-DEXPECT=Qel2 race world focus volume: the player's car's body in [1-9][0-9]* of [1-9][0-9]* frames, its box 1[.]8 x 1[.]4 x 4[.]0 m\n;Qel2 race frames drawn [1-9][0-9]* of [1-9][0-9]*, camera;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The race world's particle depth order on the sample's single stage (single_stage.txt): the
# race's effect systems (dust, spray, smoke) join the world's list of particle systems, and
# each frame, once they have moved, the world orders every system's particles far to near
# along the race camera's forward axis, the dead ones last; each sorted order is checked
# against the camera it was made for.
add_test(NAME qel2_race_world_particle_sorting
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/raceworldparticlesorting
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage.txt
                 "-DEXPECT=Qel2 race particle sorting: [1-9][0-9]* frame\\(s\\) sorted, the world's list of [1-9][0-9]* particle system\\(s\\), [1-9][0-9]* sort\\(s\\) of two live particles or more, 0 left out of order, at most ([2-9]|[1-9][0-9]+) live in one\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The nav bar's description never runs under its buttons (the committed
# party_championship_calendar.txt: the party championship's calendar, whose bar shows its
# upper row's start button beside its description): the description's box ends left of the
# buttons' clip and scrolls a long text through it, every shown button's box clear of it.
add_test(NAME qel2_party_championship_calendar_nav_bar
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/partychampionshipcalendarnavbar
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/party_championship_calendar.txt
                 "-DEXPECT=Qel2 menus: in GameModeConf, flow [^\n]*, state Calendar\n;Qel2 nav bar: [^\n]*PCBTN_start Start[^\n]*\n;Qel2 nav bar text: Choose the rallies of your championship and their stages\n;Qel2 nav bar layout: text 40,600 540x28 scrolling; [^\n]*PCBTN_start 600,600 200x48[^\n]*; overlap none\n;Qel2 missing texts: (none|EMPTY_STRING)\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
