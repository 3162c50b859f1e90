# The save layer's checks through the game's own flows.

# A progression the game refused at start, damaged and answered "Continue", or stored by a
# later version and answered "Ok", stays byte for byte while each mode saves its own event
# and, with it, the progression (RefusedProgressionCheck.cmake).
find_program(QEL_GZIP gzip)
if(QEL_DD AND QEL_GZIP)
  set(_refused_modes
      "rally|Saves/Rally*|Qel2 menus: in Race, flow Rally, state RaceMenu\n"
      "championship|Saves/Championship*|Qel2 menus: in Race, flow Championship, state RaceMenu\n"
      "career|Saves/Career/*|Qel2 menus: in MainMenu, flow MainMenu, state Main\n"
      "party|Saves/PartyRally*|Qel2 menus: in Race, flow [A-Za-z]+, state RaceMenu\n")
  foreach(_fault damaged newer)
    foreach(_mode IN LISTS _refused_modes)
      string(REPLACE "|" ";" _mode "${_mode}")
      list(GET _mode 0 _name)
      list(GET _mode 1 _save)
      list(GET _mode 2 _expect)
      add_test(NAME qel2_refused_progression_${_fault}_${_name}
               COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DDD=${QEL_DD}
                       -DGZIP=${QEL_GZIP} -DFAULT=${_fault}
                       -DWORK=${CMAKE_CURRENT_BINARY_DIR}/refusedprogression_${_fault}_${_name}
                       -DSCRIPT=${QEL2_MENU_SCRIPTS}/refused_progression_${_name}.txt "-DMODE_SAVE=${_save}"
                       "-DEXPECT=${_expect}"
                       -P ${CMAKE_CURRENT_SOURCE_DIR}/RefusedProgressionCheck.cmake)
    endforeach()
  endforeach()
endif()

# A rally's or championship's way out abandons the event and deletes its save, so each asks
# first in a question of its own (rally_leave.txt; the championship's race menu in
# qel2_championship_leave): the race menu's back, answered "No", keeps the rally on its race
# menu; the pause page's leave, answered "Yes", abandons it.
add_test(NAME qel2_rally_leave
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/rallyleave
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/rally_leave.txt
                 "-DEXPECT=Qel2 inputs: [^\n]*at RaceMenu, pad 4:back, at dialog:DLG_CONFIRM_LEAVE_RALLY, pad 4:right, pad 4:ok, at RaceMenu, pad 4:ok, [^\n]*at Pause, confirm BTN_leave, at dialog:DLG_CONFIRM_LEAVE_RALLY, pad 4:ok, at GameMode, end\n;Qel2 dialog texts: [^\n]*DLG_CONFIRM_LEAVE_RALLY \"Abandon the rally[?] [^\n]*\", DLG_CONFIRM_LEAVE_RALLY \"Abandon the rally[?] [^\n]*\";Qel2 saves: LoadProgression SKIPPED, FirstSave SUCCESS, CountRallies SUCCESS, SaveRally SUCCESS, LoadPhantom SKIPPED, DeleteRally SUCCESS, SaveProgression SUCCESS\n;Qel2 menus: in MainMenu, flow MainMenu, state GameMode\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# A second game on the same player folder starts nothing, however it is started
# (SecondInstanceCheck.cmake; the launcher's PLAY and Enter in startdeck_tests).
find_program(QEL_FLOCK flock)
if(QEL_FLOCK)
  add_test(NAME qel2_second_instance_refused
           COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DFLOCK=${QEL_FLOCK}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/secondinstance
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/SecondInstanceCheck.cmake)
endif()

# A rally's stage raced on the sample prints no warning of the sample's own data (the respawn
# page's entry label, the replay's budgets of the track objects and the cars' skeletons).
add_test(NAME qel2_sample_race_quiet
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/sampleracequiet
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/rally_saved.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/QuietRaceCheck.cmake)

# A program started where no installation lies (a plain build/bin/Qel2) says how to name one.
add_test(NAME qel2_without_installation
         COMMAND ${CMAKE_COMMAND} "-DCOMMAND=$<TARGET_FILE:Qel2>;--no-window;--frames=10" -DCODE=1
                 "-DMESSAGE=the start-up failed at: archives listed in mixfiles.lst[^\n]*\nQel2: [^\n]* holds no installation; name one with --installation=FOLDER [(]a build's own sample: --installation=build/sample[)]"
                 -P ${CMAKE_SOURCE_DIR}/tools/ExpectEnd.cmake)
set_tests_properties(qel2_without_installation PROPERTIES ENVIRONMENT "QEL_APPDATA=${CMAKE_CURRENT_BINARY_DIR}/withoutinstallation")

# DISPLAY set to nothing names no display: the launcher says so, and it and the game run
# without a window (and end with 0 when the script does) instead of waiting in a window nobody
# sees.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/emptydisplay/rest.txt "# the start page, then the main menu a while\nwait Start\n0 pad 0:start\nwait maybe:FirstBootInit\n0 pad 0:ok\nwait Main\n30 end\n")
add_test(NAME qel2_empty_display
         COMMAND ${CMAKE_COMMAND} "-DCOMMAND=$<TARGET_FILE:Qel2>;--installation=${QEL_SAMPLE_ROOT};--frame-time=0.04;--frames=20000;--report;--input-script=${CMAKE_CURRENT_BINARY_DIR}/emptydisplay/rest.txt" -DCODE=0
                 "-DMESSAGE=Qel2 menus: in MainMenu, flow MainMenu, state Main\n.*DISPLAY is set but empty, which names no display: the launcher opens no window and the settings are used as they stand\n"
                 -P ${CMAKE_SOURCE_DIR}/tools/ExpectEnd.cmake)
set_tests_properties(qel2_empty_display PROPERTIES ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY=;QEL_APPDATA=${CMAKE_CURRENT_BINARY_DIR}/emptydisplay/appdata;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/emptydisplay/config")

# A modder's stage that names no render pipeline races drawing nothing, and the program says
# so; one whose lines are damaged is refused naming the file, and the menus come back
# (StageDataCheck.cmake, over the sample's archive taken apart and made again).
if(QEL_DD)
  add_test(NAME qel2_stage_without_pipeline
           COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DMIXTOOL=$<TARGET_FILE:mixtool>
                   -DDD=${QEL_DD} -DFAULT=no_pipeline -DWORK=${CMAKE_CURRENT_BINARY_DIR}/stagewithoutpipeline
                   -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage.txt
                   "-DEXPECT=Qel2: race construction: Data.Tracks.TestStage.TestStage[.]scn: the stage names no \"RenderPipeFile\": the race world has no scenes and draws nothing\n;Qel2 race states: [^\n]*SingleStage/Game, [^\n]*SingleStage/Results, "
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/StageDataCheck.cmake)
  add_test(NAME qel2_stage_damaged_lines
           COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DMIXTOOL=$<TARGET_FILE:mixtool>
                   -DDD=${QEL_DD} -DFAULT=damaged_lines -DWORK=${CMAKE_CURRENT_BINARY_DIR}/stagedamagedlines
                   -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage_refused.txt
                   "-DEXPECT=Qel2: the race cannot be built: Data.Tracks.TestStage.TestStage[.]buf: the track lines cannot be read: [^\n]+\n;Qel2 race states: SingleStage/LoadingIn, SingleStage/Init, SingleStage/LoadingOut, [^\n]*SingleStage/__Idle__\n;Qel2 menus: in GameModeConf, flow SingleStageGameModeConf, state Category\n"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/StageDataCheck.cmake)
endif()

# Every text the save packages name has its text (SaveNamesCheck.cmake); the save dialogs'
# names themselves in qel2_refused_progression_* ("Your progression is damaged ...").
add_test(NAME qel2_save_names_have_texts
         COMMAND ${CMAKE_COMMAND} -DFILES=${CMAKE_SOURCE_DIR}/sample/installation/files
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/SaveNamesCheck.cmake)

# The new career's team page is no dead end: its back gives the new career up for the main
# menu, nothing of it saved, and the mode enters again (career_team_back.txt).
add_test(NAME qel2_career_team_back
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/careerteamback
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/career_team_back.txt
                 "-DEXPECT=Qel2 inputs: [^\n]*at CareerTeam, pad 0:back, at Main, confirm BTN_icon_04, at CareerTeam, pad 0:back, at Main, end\n;Qel2 saves: LoadProgression SKIPPED, FirstSave SUCCESS, CountCareers SUCCESS, CountCareers SUCCESS\n;Qel2 menus: in MainMenu, flow MainMenu, state Main\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# docs/modding.md's "A translated language", from the installation alone: a dictionary listed,
# a text translated and built into "Menu\Text\French.mix", shown by --language=fr
# (TranslationWalkthrough.cmake).
add_test(NAME qel2_modding_translation
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DMIXTOOL=$<TARGET_FILE:mixtool>
                 -DZTDTOOL=$<TARGET_FILE:ztdtool> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/moddingtranslation
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/main_menu_rest.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/TranslationWalkthrough.cmake)

# Options confirmed and the game then closed on the options page, before the options' way out
# would save them (options_closed.txt): the pending save runs as the game quits, showing no
# dialog, and the game started again in that folder has the changed opponents' level.
add_test(NAME qel2_options_saved_at_quit
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/optionssavedatquit
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/options_closed.txt "-DSAVED=*Progression*"
                 "-DEXPECT=Qel2 inputs: [^\n]*at GameOptions, [^\n]*pad 0:right, pad 0:right, pad 0:ok, end\n;Qel2 saves: LoadProgression SKIPPED, FirstSave SUCCESS, SaveOptionsAtQuit SUCCESS\n;Qel2 progression options: opponents' level 2,;Qel2 missing texts: none\n"
                 "-DKEPT=Qel2 saves: LoadProgression SUCCESS\n;Qel2 progression options: opponents' level 2,"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The single stage's car set-up has a start of its own, and its back goes back to the stage's
# choice rather than starting the race (single_stage_car_setup_back.txt): the pad reaches the
# start as the set-up's last entry.
add_test(NAME qel2_car_setup_start_and_back
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/carsetupstartandback
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage_car_setup_back.txt
                 "-DEXPECT=Qel2 inputs: [^\n]*at CarSetup, pad 4:back, at StageSel, pad 4:ok, at CarSetup, pad 4:down, pad 4:down, pad 4:down, pad 4:ok, at Game, end\n;Qel2 labels: [^\n]*event START_GAME, GoToRace, BACK, STAGE_SELECTED, [^\n]*event START_GAME, GoToRace, START, [^\n]*START_RACE;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)

# The launcher's dialog ends on the first SIGTERM, with a message and the code 143, nothing
# started (LauncherEndSignalCheck.sh, on a virtual display).
find_program(QEL_XDOTOOL xdotool)
if(QEL_XVFB AND QEL_XDOTOOL)
  add_test(NAME qel2_launcher_first_sigterm
           COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/OnVirtualDisplay.sh ${QEL_XVFB} -
                   sh ${CMAKE_CURRENT_SOURCE_DIR}/LauncherEndSignalCheck.sh $<TARGET_FILE:Qel2> ${QEL_SAMPLE_ROOT}
                   ${CMAKE_CURRENT_BINARY_DIR}/launcherfirstsigterm)
  set_tests_properties(qel2_launcher_first_sigterm PROPERTIES TIMEOUT 300 ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
  qel_on_virtual_display(qel2_launcher_first_sigterm)
endif()

# The same championship raced in one run and with a restart between its rallies ends on the
# same standings (ChampionshipRestartCheck.cmake): the results do not depend on what the
# process raced before.
add_test(NAME qel2_championship_same_after_restart
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/championshipsameafterrestart
                 -DWHOLE=${QEL2_MENU_SCRIPTS}/championship_two_rallies.txt
                 -DFIRST=${QEL2_MENU_SCRIPTS}/championship_first_rally_quit.txt
                 -DSECOND=${QEL2_MENU_SCRIPTS}/championship_second_rally_continued.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/ChampionshipRestartCheck.cmake)
set_tests_properties(qel2_championship_same_after_restart PROPERTIES TIMEOUT 3600)

# docs/modding.md's "A changed car", from the installation alone: which settings file the
# player's car and the computer drivers' cars read, each shown by halving its top torque
# (CarWalkthrough.cmake).
add_test(NAME qel2_modding_changed_car
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DRACEDEMO=$<TARGET_FILE:racedemo>
                 -DMIXTOOL=$<TARGET_FILE:mixtool> -DBMLTOOL=$<TARGET_FILE:bmltool> -DROOT=${QEL_SAMPLE_ROOT}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/moddingchangedcar -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/CarWalkthrough.cmake)
set_tests_properties(qel2_modding_changed_car PROPERTIES TIMEOUT 1800)

# A damaged career answered "Continue": the new career it leads into cannot be saved, and the
# player is told so on the way out ("DLG_CAREER_NOT_SAVED"), the damaged file kept
# (DamagedCareerCheck.cmake).
if(QEL_DD)
  add_test(NAME qel2_career_damaged_continue_told
           COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DDD=${QEL_DD}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/careerdamagedcontinue
                   -DSAVE=${QEL2_MENU_SCRIPTS}/career_hub_leave_saved.txt
                   -DDAMAGED=${QEL2_MENU_SCRIPTS}/career_damaged_continue.txt
                   "-DEXPECT=Qel2 saves: LoadProgression SUCCESS, CountCareers SUCCESS, LoadCareer ABORTED, SaveAndLeave DISABLED\n;Qel2 dialog texts: [^\n]*DLG_CAREER_NOT_SAVED \"This career is not saved: [^\n]*\"\n;Qel2 menus: in MainMenu, flow MainMenu, state Main\n;Qel2 missing texts: none\n"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/DamagedCareerCheck.cmake)
endif()

# A damaged rally deleted from the slot list (rally_damaged_delete.txt over the save
# rally_saved.txt leaves, DamagedEventSaveCheck.cmake): its row picked asks whether to go on
# without it or delete it, the deletion is asked again, the save is gone from the player's
# folder, and the list, empty now, says so before a new rally starts.
if(QEL_DD)
  add_test(NAME qel2_rally_save_damaged_deleted
           COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DDD=${QEL_DD} -DDELETED=ON
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/rallysavedamageddeleted "-DBODY=Saves/Rally*"
                   -DSAVE=${QEL2_MENU_SCRIPTS}/rally_saved.txt -DDAMAGED=${QEL2_MENU_SCRIPTS}/rally_damaged_delete.txt
                   "-DEXPECT=Qel2 saves: LoadProgression SUCCESS, CountRallies SUCCESS, LoadRally EMPTY\n;Qel2 inputs: [^\n]*at LoadRally, pad 0:ok, at dialog:SAVEGAME_CORRUPTED_FILE_ERROR, pad 0:right, pad 0:ok, at dialog:SAVEGAME_FILE_DELETE_CONFIRM, pad 0:left, pad 0:ok, at dialog:All_Slots_Empty, pad 0:ok, at Category, end\n;Qel2 dialog texts: [^\n]*All_Slots_Empty \"The saved rally is deleted, and there is none left to load[.]\";Qel2 menus: in GameModeConf, flow RallyGameModeConf, state Category\n"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/DamagedEventSaveCheck.cmake)
endif()

# docs/modding.md's "A new stage", from the installation alone and the stage's sources beside
# the doc: a centre line made into a stage, entered in the tracks list, the stage database
# and the sample rally, named in the database's dictionary, and raced to its finish in the
# single stage (NewStageWalkthrough.cmake).
add_test(NAME qel2_modding_new_stage
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT}
                 -DSOURCES=${PROJECT_SOURCE_DIR}/docs/modding/ModStage -DWORK=${CMAKE_CURRENT_BINARY_DIR}/moddingnewstage
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/mod_stage.txt -DMIXTOOL=$<TARGET_FILE:mixtool>
                 -DTRACKGEN=$<TARGET_FILE:trackgen> -DADJTOOL=$<TARGET_FILE:adjtool> -DSPLINETOOL=$<TARGET_FILE:splinetool>
                 -DSCENETOOL=$<TARGET_FILE:scenetool> -DBMLTOOL=$<TARGET_FILE:bmltool> -DZTDTOOL=$<TARGET_FILE:ztdtool>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/NewStageWalkthrough.cmake)
set_tests_properties(qel2_modding_new_stage PROPERTIES TIMEOUT 900)

# docs/modding.md's "A mod archive": the same new stage with its own files in an archive of
# their own, "Data\Tracks\ModStage.mix", listed beside the "data.mix" that holds the changed
# lists alone: the file layer's walk finds the stage there and the race reads it.
add_test(NAME qel2_modding_mod_archive
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DMOD_ARCHIVE=ON
                 -DSOURCES=${PROJECT_SOURCE_DIR}/docs/modding/ModStage -DWORK=${CMAKE_CURRENT_BINARY_DIR}/moddingmodarchive
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/mod_stage.txt -DMIXTOOL=$<TARGET_FILE:mixtool>
                 -DTRACKGEN=$<TARGET_FILE:trackgen> -DADJTOOL=$<TARGET_FILE:adjtool> -DSPLINETOOL=$<TARGET_FILE:splinetool>
                 -DSCENETOOL=$<TARGET_FILE:scenetool> -DBMLTOOL=$<TARGET_FILE:bmltool> -DZTDTOOL=$<TARGET_FILE:ztdtool>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/NewStageWalkthrough.cmake)
set_tests_properties(qel2_modding_mod_archive PROPERTIES TIMEOUT 900)
