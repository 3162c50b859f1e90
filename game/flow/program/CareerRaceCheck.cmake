# Runs Qel2 twice on the sample installation in one save folder of the check's own. The first
# run plays the committed career script: a new career's hub, the calendar's subscription to
# the current event, the pre-race page's race, the event's two stages driven to the finish,
# then the event's rewards and prizes pages, the event's end, the career saved and its hub
# again, whose back saves the career and the progression on the way to the main menu, whose career entry
# loads the career again (its season's end run, its page asking, the yes pressed). The second run goes
# into the career from the main menu (the committed career season end script): its first event done and its first programme over, the
# season-end page asks whether the next season's programme is chosen now, and the yes opens
# the programme page; the career it shows is the one the first run saved, with the same
# values (money, reputation, the events done). A third run answers no (the committed career
# season end hub script): the career's hub opens.
# SCRIPTS: the folder of the committed input scripts.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The player's folder (settings and saves) is the check's own, never the user's.
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

set(career_line "Qel2 career: money ([0-9]+), reputation ([0-9]+), event [^\n]*, events done ([0-9]+)\n")
# A career saved with its first programme over before the season's end ran (its rally raced
# to its end): the load goes by the season's end (nobody to pay, the date back to 1 January)
# to the first steps' season-end page.
set(season_end "GoTo_SeasonEnd, PROCEED, event PAY_CONTRACTS, NoMemberToPayLabel, PROCEED, event GOTO_SEASON_END, GotoNextSeason_Tutorial")

qel2_play(${SCRIPTS}/career_race.txt "through a career event" 1500)
set(first "${text}")
foreach(expected
        "Qel2 labels: [^\n]*CAREER, event EXIT_TO_CAREER, [^\n]*event HEADERS_LOADED, SAVE_GoToNewCareer, [^\n]*event CHOOSE_CAREER_FLOW, CAREER_HUB, OFFICE, BACK_TO_CAREER_MAIN_MENU, EVENTS, [^\n]*event CHECK_RACE_PROGRAM, GoTo_CareerCalendar, PRE_RACE, GOTORACE, [^\n]*event EXIT_TO_RACE[^\n]*GoTo_SAVE_PHANTOM_NextStage, PROCEED_MC, PROCEED, event EXIT_TO_RACE[^\n]*GoTo_SAVE_PHANTOM_EndEvent, PROCEED_MC, PROCEED, event REWARD_CHECK, toReward, CONTINUE, [^\n]*event PRIZE_CHECK, toCareerPrizes, [^\n]*event EVENT_ENDED, GoTo_SAVE_TO_CareerMainMenu"
        "Qel2 pages shown: [^\n]*CareerMainMenu, [^\n]*CareerCalendar, [^\n]*CareerPreRace, [^\n]*CareerRaceResultRewards, CareerPrizes, CareerSeasonEnd, CareerProgram, CareerProgramContent\n"
        "Qel2 game events: [^\n]*CAREER_PRIZES_MENU \\(1\\)"
        "Qel2 race states: CareerFirstEvent/LoadingIn, [^\n]*CareerFirstEvent/Game, CareerFirstEvent/FinishLine, [^\n]*CareerFirstEvent/Leave"
        "Qel2 labels: [^\n]*event EVENT_ENDED, GoTo_SAVE_TO_CareerMainMenu, PROCEED_MC, BACK, PROCEED_MC, PROCEED, event EXIT_BACK, [^\n]*event LOADED_CAREER, ${season_end}, SEASON_END_PROGRAM\n"
        "Qel2 saves: LoadProgression [A-Z]+, (FirstSave SUCCESS, )?CountCareers SUCCESS, SavePhantomNextStage SUCCESS, SavePhantomEndEvent SUCCESS, SaveCareer SUCCESS, SaveAndLeave SUCCESS, CountCareers SUCCESS, LoadCareer SUCCESS\n"
        "Qel2 dialogs: [^\n]*DLG_CAREER_SEASON_END, DLG_CAREER_FIRST_RACE_PROGRAM\n"
        # The sponsor's hidden objective (any stage) pops up on the career race's HUD with
        # the HUD's own words once the car is in its stretch.
        "Qel2 race HUD objective: the career's hidden objectives heard, popped up 1 time\\(s\\), 'Hidden objective: drift 150 m in one go', shown in [1-9][0-9]* racing frames\n"
        "Qel2 menus: in GameModeConf, flow CareerGameModeConf, state CareerProgram\n"
        # The stages driven count in the player's statistics (under the category of the
        # career's car), and the stage results page marks the player's own row, the winner.
        "Qel2 progression: stages raced 2, distance [1-9][0-9]+ m, raced time [1-9][0-9]* s, stage records 2,"
        "Qel2 stage results: 5 rows, player 1, stage 1 of 2,"
        "Qel2 inputs: [^\n]*, end\n"
        "Qel2 missing texts: (none|EMPTY_STRING)\n")
  if(NOT first MATCHES "${expected}")
    message(FATAL_ERROR "Qel2 through a career event should report '${expected}':\n${first}")
  endif()
endforeach()
# The two stages driven: two race finishes of the player's car.
string(REGEX MATCHALL "CareerFirstEvent/FinishLine" finishes "${first}")
list(LENGTH finishes stages)
if(NOT stages EQUAL 2 OR NOT first MATCHES "Qel2 race finishes: car 0 in [0-9.]+ s, car 0 in [0-9.]+ s\n")
  message(FATAL_ERROR "Qel2 should drive the first steps' rally's two stages to their finish, not ${stages}:\n${first}")
endif()
# The run of each stage, the career's first, is the stage's ghost (the ghost store takes the
# run with the time driven to the finish): saved after the stage.
file(GLOB ghosts RELATIVE ${WORK}/appdata/Saves ${WORK}/appdata/Saves/Ghost*)
list(LENGTH ghosts ghost_count)
if(NOT ghost_count EQUAL 2)
  file(GLOB_RECURSE all RELATIVE ${WORK} ${WORK}/appdata/*)
  message(FATAL_ERROR "Qel2 should save the ghost of each of the two stages; the player's folder holds: ${all}")
endif()
if(first MATCHES "IOError Callback")
  message(FATAL_ERROR "Qel2 through a career event should find every file of the pages it opened:\n${first}")
endif()
if(NOT first MATCHES "${career_line}")
  message(FATAL_ERROR "Qel2 should report the career it ran:\n${first}")
endif()
set(saved_line "${CMAKE_MATCH_0}")
# The event done: its rewards paid.
if(NOT CMAKE_MATCH_3 EQUAL 1 OR CMAKE_MATCH_1 LESS_EQUAL 20000 OR CMAKE_MATCH_2 LESS_EQUAL 0)
  message(FATAL_ERROR "Qel2's career should have its event done and its rewards paid: ${saved_line}")
endif()
file(GLOB_RECURSE saved RELATIVE ${WORK}/appdata ${WORK}/appdata/Saves/Career/*)
if(NOT saved)
  file(GLOB_RECURSE all RELATIVE ${WORK} ${WORK}/*)
  message(FATAL_ERROR "Qel2 should write the career into the player's folder; it holds: ${all}")
endif()
# RACE=ON: the event's races hold what any race holds on the way.
if(RACE)
  qel2_check_race_on_the_way("${first}" "through a career event")
endif()
message(STATUS "${first}")

# The second run in the same folder: the career comes back with the first run's values.
# The first event done, its programme (the first steps') over: the loaded career asks at its
# season's end, and the yes goes to the programme page of the next season.
qel2_play(${SCRIPTS}/career_season_end.txt "into the saved career" 900 --answer=YES)
foreach(expected
        "Qel2 labels: [^\n]*event HEADERS_LOADED, SAVE_GoToNewLoadSelection, [^\n]*event LOADED_CAREER, ${season_end}, SEASON_END_PROGRAM\n"
        "Qel2 dialogs: [^\n]*DLG_CAREER_SEASON_END[,\n]"
        "Qel2 layer 0 pages: [^\n]*CareerSeasonEnd, CareerProgram\n"
        "Qel2 inputs: [^\n]*at Main, confirm BTN_icon_04, at CareerSeasonEndDialog, at CareerProgram, end\n"
        "Qel2 missing texts: none\n"
        "Qel2 saves: LoadProgression SUCCESS, CountCareers SUCCESS, LoadCareer SUCCESS\n"
        # The first run's stages, kept in the progression it saved on leaving the career.
        "Qel2 progression: stages raced 2, distance [1-9][0-9]+ m, raced time [1-9][0-9]* s, stage records 2,"
        "Qel2 menus: in GameModeConf, flow CareerGameModeConf, state CareerProgram\n")
  if(NOT text MATCHES "${expected}")
    message(FATAL_ERROR "Qel2 into the saved career should report '${expected}':\n${text}")
  endif()
endforeach()
string(FIND "${text}" "${saved_line}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "Qel2 should load the career the first run saved (${saved_line}):\n${text}")
endif()
message(STATUS "${text}")

# The third run: the same career, its season's question answered no, opens the hub.
qel2_play(${SCRIPTS}/career_season_end_hub.txt "into the saved career, back to its hub" 900 --answer=NO)
foreach(expected
        "Qel2 labels: [^\n]*event LOADED_CAREER, ${season_end}, SEASON_END_HUB\n"
        "Qel2 menus: in GameModeConf, flow CareerGameModeConf, state CareerMainMenu\n"
        "Qel2 inputs: [^\n]*at CareerSeasonEndDialog, at CareerMainMenu, end\n")
  if(NOT text MATCHES "${expected}")
    message(FATAL_ERROR "Qel2 into the saved career, back to its hub, should report '${expected}':\n${text}")
  endif()
endforeach()
string(FIND "${text}" "${saved_line}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "Qel2 should load the career the first run saved (${saved_line}):\n${text}")
endif()
message(STATUS "${text}")
