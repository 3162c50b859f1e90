# The game in its window played with the keyboard alone: its ways out. The quit question
# asked on the start page (the window closed there) and on the main menu (its back, Escape)
# takes the keyboard, and "Yes" ends the game (windowcheck/WindowPlayCheck.cpp, WindowWayOut).
if(QEL_XVFB)
  add_test(NAME qel2_window_ways_out
           COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/OnVirtualDisplay.sh ${QEL_XVFB} - $<TARGET_FILE:qel2_window_play_check>
                   --gtest_brief=1 --gtest_filter=WindowWayOut.*)
  set_tests_properties(qel2_window_ways_out PROPERTIES TIMEOUT ${_qel_play_timeout} ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1")
  qel_on_virtual_display(ALONE qel2_window_ways_out)
endif()
# The main menu's quit entry, headless (scripts/main_menu_quit.txt, answered "Yes"): the game
# ends at its question with the run's whole report, and the sound device is closed at the
# end (OpenAL's wave writer completes its file's header).
add_test(NAME qel2_main_menu_quit
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/mainmenuquit
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/main_menu_quit.txt -P ${CMAKE_CURRENT_SOURCE_DIR}/WaysOutCheck.cmake)
set_tests_properties(qel2_main_menu_quit PROPERTIES TIMEOUT 600)
# The main menu's focus moves and press by the pad, headless, its sound traced
# (scripts/main_menu_sounds.txt): the menu sounds are heard; then the single stage's
# count-down (scripts/countdown_sounds.txt): its red lights beep.
add_test(NAME qel2_menu_sounds
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/menusounds
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/main_menu_sounds.txt
                 -DCOUNTDOWN_SCRIPT=${QEL2_MENU_SCRIPTS}/countdown_sounds.txt -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuSoundCheck.cmake)
set_tests_properties(qel2_menu_sounds PROPERTIES TIMEOUT 600)
# The picture gallery's nav bar (scripts/gallery_nav_bar.txt, its own button list): every
# button it shows has its name, none is blank ("-"), and none draws an empty label.
add_test(NAME qel2_gallery_nav_bar
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/gallerynavbar
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/gallery_nav_bar.txt
                 "-DEXPECT=Qel2 menus: in MainMenu, flow MainMenu, state Gallery\n;Qel2 nav bar: PCBTN_[a-z0-9]+ [^-,\n][^,\n]*(, PCBTN_[a-z0-9]+ [^-,\n][^,\n]*)*\n;Qel2 label faults: none\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
# The music through a single stage (scripts/single_stage_retire.txt), headless: the loading
# page before the race stops the menus' music (its loading record keeps no sound), the race's
# preparation resumes it for the pages before the start (none in a single stage: "no page")
# and the race's start stops it, so the stage is raced without it; the retirement brings the
# menus' music back for the results, the loading page out stops it and the menus play it again.
# The pause page tells how a car off the road is put back on it: the respawn key held a second
# while slow, as the race's respawn element wants it ("PressingTime" 1, "SpeedMax" 5 m/s).
add_test(NAME qel2_race_music
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/racemusic
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/single_stage_retire.txt
                 "-DEXPECT=Qel2 race states: [^\n]*SingleStage/Game, SingleStage/Pause, [^\n]*\n;Qel2 music: Menu at Start, none at CarSetup, Menu at no page, none at no page, Menu at Pause, none at no page, Menu at no page\n;Qel2 menus: in MainMenu, flow MainMenu, state GameMode\n;Qel2 drawn texts pause: [^\n]*TXT_respawn_hint \"Off the road\\? Slow down, then hold Backspace \\(pad: Back\\) for a second\\.\"\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
# The car set-up's labels as the player reads them (scripts/car_setup_edit_box.txt, the
# recorded text draws): the championship's calendar numbers its rows, and on the editing page
# each row names its property and tells its value in figures, and the first row's edit box
# tells what the brakes do and the words of its slider's two ends; no button's label is left
# empty or drawn twice.
add_test(NAME qel2_car_setup_labels
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/carsetuplabels
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/car_setup_edit_box.txt
                 "-DEXPECT=Qel2 drawn texts calendar_sel: [^\n]*MOV_rows/BTN_rally00/TXT_num \"1\", MOV_rows/BTN_rally00/TXT_value \"Rallye Sample\", MOV_rows/BTN_rally01/TXT_num \"2\"[,\n];Qel2 drawn texts car_settings: TXT_title \"Car set-up\", BTN_00/TXT_value1 \"Brakes\", BTN_00/TXT_value2 \"5\", BTN_01/TXT_value1 \"Springs\", BTN_01/TXT_value2 \"2\", [^\n]*MOV_dropdown/TXT_description \"How hard the brakes bite\", MOV_dropdown/TXT_value1 \"Soft\", MOV_dropdown/TXT_value2 \"Hard\"\n;Qel2 label faults: none\n;Qel2 menus: in Race, flow Championship, state CarSetupAdvanced\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
# Every main-menu entry in and back out by the keyboard alone (scripts/main_menu_keyboard_walk.txt,
# the arrows, Return and Escape): each page and dialog on the way is reached by the arrows
# (the quit entry too) and left by Escape or Return, never stuck, and no page draws a label
# empty, twice or under the button bar.
add_test(NAME qel2_main_menu_keyboard_walk
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/keyboardwalk
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/main_menu_keyboard_walk.txt
                 "-DEXPECT=Qel2 label faults: none\n;Qel2 menus: in MainMenu, flow MainMenu, state Main\n;Qel2 inputs: [^\n]*at GameMode, key ESCAPE:down, key ESCAPE:up, at Main, [^\n]*at Options, [^\n]*at Academy, [^\n]*at Extras, [^\n]*at PartyMode, [^\n]*at Gallery, [^\n]*at dialog:DIALOG_OL_CONF_PROFILE, [^\n]*at CareerTeam, [^\n]*at dialog:QuitDialog, key ESCAPE:down, key ESCAPE:up, at Main, end\n;Qel2 pages shown: [^\n]*MainMenu, GameMode, Options, Academy, Extras, PartyMode, Gallery, CareerTeamCustomization\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
# The coast rally's stage page (scripts/coast_stage_panel.txt): its panel shows the highlighted
# stage's name, its length and its picture, as the sample rally's stage pages do.
add_test(NAME qel2_coast_stage_panel
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/coaststagepanel
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/coast_stage_panel.txt
                 "-DEXPECT=Qel2 stage panel: Coast Road, 13601 m, picture StageCoastRoad.dds\n;Qel2 menus: in [^\n]*state StageSel\n;Qel2 label faults: none\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
# The car category page's brand tiles (scripts/category_brands.txt): the highlighted
# category's two makes show their brand pictures on the first two tiles, the other four
# tiles hidden (no empty tile on the page).
add_test(NAME qel2_category_brands
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/categorybrands
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/category_brands.txt
                 "-DEXPECT=Qel2 category brands: Ardena\\.dds, Boreal\\.dds\n;Qel2 menus: in [^\n]*state Category\n;Qel2 pages failed: none\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
