# Plays an input script on Qel2, headless, on the sample installation (ROOT) at the fixed
# frame time, with its report, as the checks of the program's menus and modes do. A run that
# does not end with 0 fails the check, named by WHAT. Sets `text` to what the run printed
# (its report and its errors) and `err` to its errors alone. Further arguments are passed
# to Qel2 (`--answer=...`); with DRIVEN set the computer drives the player's car, without it
# the test stage's straight stands in for every road stage (the script's keys steer it). A wait of
# the script unmet for five minutes ends the run as failed, with its report: a check whose
# game never gets there says where it stood.
# Appends to the variable VAR each line of FILE matching REGEX, the tool's own "olservice: "
# mark taken off, behind PREFIX and ended by a newline.
function(qel2_append_log_lines var file regex prefix)
  file(STRINGS ${file} lines REGEX "${regex}")
  set(text "${${var}}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^olservice: " "" line "${line}")
    string(APPEND text "${prefix}${line}\n")
  endforeach()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

function(qel2_play script what timeout)
  # DRIVEN=ON: the computer drives the player's car through every stage (the script's keys
  # still pass the menus); a script cannot steer the rally stages' kilometres of bends.
  # Without it the script's keys drive: each road stage is raced on the test stage's straight
  # in its stead (its length and reference times stay the stage's own).
  # STAND_IN=KEY: another stage of the tracks' list stands in (the meadow stage's height map).
  set(driven --stage-stand-in=TestStage)
  if(STAND_IN)
    set(driven --stage-stand-in=${STAND_IN})
  endif()
  if(DRIVEN)
    set(driven --computer-drives-player)
    # The computer drives the player on the stage itself, or on STAND_IN's in its stead.
    if(STAND_IN)
      list(APPEND driven --stage-stand-in=${STAND_IN})
    endif()
  endif()
  execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=0.04 --frames=2000000 --wait-seconds=300 --report --no-window
                          --input-script=${script} ${driven} ${ARGN}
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

# Lays an installation of a run's own in FOLDER over the installation ROOT: ROOT's archives and
# their list linked (the program reads nothing else of it and writes nothing there), and each
# built package folder named after FOLDER (a list, such as sample-packages/DLC/Pack2) laid into
# its "DLC" folder, where the game finds the downloadable packages installed. ROOT itself is
# left as it is, so that runs side by side never see each other's packages; a run plays the
# installation FOLDER with ROOT set to it.
function(qel2_own_installation folder)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  foreach(archive data.mix mixfiles.lst)
    file(CREATE_LINK ${ROOT}/${archive} ${folder}/${archive} SYMBOLIC)
  endforeach()
  foreach(package IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${package} OR NOT EXISTS ${package}/DLC_ID.TML)
      message(FATAL_ERROR "${package} is no built downloadable package (a folder with its DLC_ID.TML)")
    endif()
    file(COPY ${package} DESTINATION ${folder}/DLC)
  endforeach()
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
# the progression saved before. Its start is pad 0's, or the device given (4 the keyboard),
# which then drives. Sets `text` to what it printed.
function(qel2_rest_with_saved_progression)
  set(pad 0)
  if(ARGC GREATER 0)
    set(pad ${ARGV0})
  endif()
  file(WRITE ${WORK}/rest.txt "# the start page, then the main menu a while\nwait Start\n0 pad ${pad}:start\nwait maybe:FirstBootInit\n0 pad ${pad}:ok\nwait Main\n30 end\n")
  qel2_play(${WORK}/rest.txt "on the main menu" 600)
  if(NOT text MATCHES "Qel2 saves: LoadProgression SUCCESS\n")
    message(FATAL_ERROR "Qel2 should load the saved progression at start:\n${text}")
  endif()
  set(text "${text}" PARENT_SCOPE)
endfunction()

# What every scripted run's report must hold: each of EXPECT's patterns, the script played to
# its end, every file of the pages it opened found, and no label fault on the pages.
# The pages whose label faults are known and still to be mended: their faults are reported,
# not failed. None today: a page's fault fails every check that passes it.
set(QEL2_PAGES_WITH_LABEL_FAULTS)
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
  # No page on the way draws a button's label empty or twice, nor a text under the button bar
  # (the recorded text draws), but the pages still known to (QEL2_PAGES_WITH_LABEL_FAULTS):
  # each fault starts with its page's name.
  if(text MATCHES "Qel2 label faults: ([^\n]*)\n" AND NOT CMAKE_MATCH_1 STREQUAL "none")
    string(REPLACE "; " ";" faults "${CMAKE_MATCH_1}")
    set(wrong "")
    foreach(fault IN LISTS faults)
      string(REGEX MATCH "^[^ ]+" page "${fault}")
      list(FIND QEL2_PAGES_WITH_LABEL_FAULTS "${page}" known)
      if(known EQUAL -1)
        list(APPEND wrong "${fault}")
      endif()
    endforeach()
    if(wrong)
      string(REPLACE ";" "; " wrong "${wrong}")
      message(FATAL_ERROR "Qel2 with ${script}: a page draws its labels wrong (${wrong}):\n${text}")
    endif()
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

# What any race of a run must hold on the way, whatever its mode and stage, read from the
# report in TEXT (LABEL names the run): every racing frame drawn through the race camera with
# the car's body and four wheels, the wheels where the physics has them; the car heard (its
# engine's idle and load loops and its tyres on a surface); the co-driver's calls in stage
# order in each race, the first made before its call point, each of his waves a spoken
# word's length; the listener at the camera's eye; the HUD's speed and gear those of the
# player's car in every racing frame; no file missing and no car sound unfit for its car.
function(qel2_check_race_on_the_way text label)
  # One tally a race of the run.
  string(REGEX MATCHALL "Qel2 race frames drawn [0-9]+ of [0-9]+, camera, car objects [0-9]+\n" tallies "${text}")
  if(NOT tallies)
    message(FATAL_ERROR "Qel2 ${label} should report the race frames it drew:\n${text}")
  endif()
  foreach(tally IN LISTS tallies)
    string(REGEX MATCH "drawn ([0-9]+) of ([0-9]+), camera, car objects ([0-9]+)" parts "${tally}")
    if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2 OR CMAKE_MATCH_2 LESS 1 OR CMAKE_MATCH_3 LESS 5)
      message(FATAL_ERROR "Qel2 ${label} should draw every race frame with the race camera and the car's five objects:\n${text}")
    endif()
  endforeach()
  string(REGEX MATCHALL "Qel2 race frames with the car's wheels at its physics wheels: [0-9]+ of [0-9]+\n" tallies "${text}")
  if(NOT tallies)
    message(FATAL_ERROR "Qel2 ${label} should report where the car's wheels were drawn:\n${text}")
  endif()
  foreach(tally IN LISTS tallies)
    string(REGEX MATCH ": ([0-9]+) of ([0-9]+)" parts "${tally}")
    if(NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2 OR CMAKE_MATCH_2 LESS 1)
      message(FATAL_ERROR "Qel2 ${label} should draw the car's wheels at its physics wheels in every race frame:\n${text}")
    endif()
  endforeach()
  if(NOT text MATCHES "Qel2 race sound: ([0-9]+) racing frames, up to [0-9]+ voices alive, voices played ([^\n]+)\n" OR CMAKE_MATCH_1 LESS 1)
    message(FATAL_ERROR "Qel2 ${label} should report the sounds of the race's frames:\n${text}")
  endif()
  set(voices "${CMAKE_MATCH_2}")
  foreach(voice Idle Low Mid High)
    if(NOT voices MATCHES "(^|, )${voice}(,|$)")
      message(FATAL_ERROR "Qel2 ${label} should play the car's '${voice}' engine sound, not only ${voices}:\n${text}")
    endif()
  endforeach()
  if(NOT voices MATCHES "(^|, )(Tarmac|Gravel|Snow)(,|$)")
    message(FATAL_ERROR "Qel2 ${label} should play the car's tyres on the stage's surface, not only ${voices}:\n${text}")
  endif()
  # Each race's calls: the distance each was made at, its call point's and its corner's, in
  # the order made; the first made before its corner.
  if(NOT text MATCHES "Qel2 race call points: ([^\n]+)\n" OR CMAKE_MATCH_1 STREQUAL "none")
    message(FATAL_ERROR "Qel2 ${label}'s co-driver should call the stage's notes:\n${text}")
  endif()
  string(REGEX MATCHALL "race [0-9]+: [^;]+" races "${CMAKE_MATCH_1}")
  foreach(race IN LISTS races)
    string(REGEX MATCHALL "-?[0-9]+\\.[0-9] \\(point -?[0-9]+\\.[0-9], corner (-?[0-9]+\\.[0-9]|none)\\)" calls "${race}")
    if(NOT calls)
      message(FATAL_ERROR "Qel2 ${label} reports no call in '${race}':\n${text}")
    endif()
    set(first TRUE)
    foreach(call IN LISTS calls)
      string(REGEX MATCH "^(-?[0-9]+)\\.([0-9]) \\(point (-?[0-9]+)\\.([0-9]), corner ((-?[0-9]+)\\.([0-9])|none)\\)$" parts "${call}")
      math(EXPR at "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
      math(EXPR point "${CMAKE_MATCH_3}${CMAKE_MATCH_4}")
      set(corner "${CMAKE_MATCH_5}")
      if(first)
        if(corner STREQUAL "none")
          message(FATAL_ERROR "Qel2 ${label}'s co-driver should make his first call for a corner (${call}):\n${text}")
        endif()
        math(EXPR corner "${CMAKE_MATCH_6}${CMAKE_MATCH_7}")
        if(NOT at LESS corner)
          message(FATAL_ERROR "Qel2 ${label}'s co-driver should make the first call before its corner (${call}):\n${text}")
        endif()
      elseif(NOT at GREATER last_at OR NOT point GREATER last_point)
        message(FATAL_ERROR "Qel2 ${label}'s co-driver should call the notes in stage order, not ${race}:\n${text}")
      endif()
      set(first FALSE)
      set(last_at ${at})
      set(last_point ${point})
    endforeach()
  endforeach()
  string(REGEX MATCH "Qel2 race call waves: [^\n]*" waves "${text}")
  string(REGEX MATCHALL "[A-Za-z0-9_]+ [0-9]+\\.[0-9][0-9] s" played "${waves}")
  if(NOT played)
    message(FATAL_ERROR "Qel2 ${label}'s co-driver should speak his calls:\n${text}")
  endif()
  foreach(wave IN LISTS played)
    if(NOT wave MATCHES " (0\\.(1[5-9]|[2-9][0-9])|1\\.([0-4][0-9]|50)) s$")
      message(FATAL_ERROR "Qel2 ${label}: the co-driver's wave ${wave} is no spoken word's length:\n${waves}")
    endif()
  endforeach()
  # The ears stand where the listener's view puts them for the car and camera the race handed
  # it (for outside views the preset's point on the car), to the centimetre, in every frame;
  # the chase camera's own distance from them follows the frame's length, so it is not held.
  if(NOT text MATCHES "Qel2 race listener: at most 0\\.0[0-1] m from where its view places it \\(0 frames off it, the first 0\\)")
    message(FATAL_ERROR "Qel2 ${label}'s listener should stand where its view places it:\n${text}")
  endif()
  if(NOT text MATCHES "Qel2 race HUD: ([0-9]+) racing frames, speed shown matches the car's in ([0-9]+), gear in ([0-9]+)\n")
    message(FATAL_ERROR "Qel2 ${label} should report the HUD's speed and gear:\n${text}")
  endif()
  if(CMAKE_MATCH_1 LESS 1 OR NOT CMAKE_MATCH_2 EQUAL CMAKE_MATCH_1 OR NOT CMAKE_MATCH_3 EQUAL CMAKE_MATCH_1)
    message(FATAL_ERROR "Qel2 ${label}'s HUD should show the car's speed and gear in every racing frame:\n${text}")
  endif()
  if(text MATCHES "car sound: [^\n]*")
    message(FATAL_ERROR "Qel2 ${label} should find the cars' sounds fitting their cars, not '${CMAKE_MATCH_0}':\n${text}")
  endif()
  if(text MATCHES "IOError")
    message(FATAL_ERROR "Qel2 ${label} should read no file it cannot find:\n${text}")
  endif()
endfunction()

# Leaves FOLDER/Settings.dat as the launcher saves its record: the nine graphics switches of
# SWITCHES (a list of 0 or 1), four little-endian bytes each, then the account fields and the
# voice set-up left empty (436 bytes in all). CMake's strings hold no NUL, so the shell's
# printf writes the bytes.
function(qel2_launcher_switches folder switches)
  list(LENGTH switches count)
  if(NOT count EQUAL 9)
    message(FATAL_ERROR "qel2_launcher_switches: nine switches, not '${switches}'")
  endif()
  set(bytes "")
  foreach(switch IN LISTS switches)
    if(switch STREQUAL "1")
      string(APPEND bytes "\\001\\000\\000\\000")
    elseif(switch STREQUAL "0")
      string(APPEND bytes "\\000\\000\\000\\000")
    else()
      message(FATAL_ERROR "qel2_launcher_switches: a switch is 0 or 1, not '${switch}'")
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND sh -c "printf '${bytes}' > \"$1\" && head -c 400 /dev/zero >> \"$1\"" sh ${folder}/Settings.dat
                  RESULT_VARIABLE code)
  file(SIZE ${folder}/Settings.dat size)
  if(NOT code EQUAL 0 OR NOT size EQUAL 436)
    message(FATAL_ERROR "qel2_launcher_switches: ${folder}/Settings.dat not written (${code}, ${size} bytes)")
  endif()
endfunction()

# Takes the installation ROOT's archive apart (mixtool extract) into the folder FILES, for a
# check to change and make again (qel2_archive_again).
function(qel2_take_apart files)
  execute_process(COMMAND ${MIXTOOL} extract ${ROOT}/data.mix ${files} RESULT_VARIABLE code OUTPUT_QUIET)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "mixtool could not take ${ROOT}/data.mix apart (${code})")
  endif()
endfunction()

# Makes the changed files FILES (an archive taken apart by mixtool extract) the archive of the
# installation folder INSTALLATION again: its data.mix, compressed, and the archives' list.
function(qel2_archive_again files installation)
  file(MAKE_DIRECTORY ${installation})
  execute_process(COMMAND ${MIXTOOL} create ${installation}/data.mix ${files} --compress
                  RESULT_VARIABLE code OUTPUT_QUIET)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "mixtool could not make the changed archive (${code})")
  endif()
  file(WRITE ${installation}/mixfiles.lst "data.mix\n")
endfunction()

# Plays the committed script SCRIPT on the installation ROOT (a damaged one, FAULT saying how:
# WHAT names what was changed) and fails unless what the run prints matches each of EXPECT's
# patterns.
function(qel2_play_expecting what)
  qel2_play(${SCRIPT} "with ${SCRIPT} over the changed ${what}" 900)
  foreach(pattern IN LISTS EXPECT)
    if(NOT text MATCHES "${pattern}")
      message(FATAL_ERROR "Qel2 with ${SCRIPT} (${FAULT}) should print '${pattern}':\n${text}")
    endif()
  endforeach()
endfunction()
