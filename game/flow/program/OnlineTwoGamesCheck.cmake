# Plays an online match between two Qel2 processes on a local online service of the check's own
# (started by SERVICE_FIXTURE with OLSERVICE and the installation's files DATA, with the
# fixture's accounts, stopped at the end): the host (account host) plays HOST_SCRIPT, the
# joiner (account guest) JOIN_SCRIPT, each headless on an installation of its own over the
# installation ROOT (qel2_own_installation) and with a player folder of its own under WORK
# (WORK/host, WORK/join), the launcher's settings naming his account (written by ACCOUNTTOOL).
# The host starts first; the joiner once the service lists the host's match (LISTER,
# onlinedemo's listing, asks it as the joiner's account before the joiner logs in). The check
# waits for both runs; each must end on its script's end with 0, find every file of its pages,
# drop no flow label and match each regular expression of HOST_EXPECT and JOIN_EXPECT. The
# online stage results page of each machine must list both players as finished, each machine's
# own row its own car's finish, and both pages the same time for each player; with
# JOIN_FINISHES OFF (the joiner never reaches the finish) both pages list the host finished and
# the guest not finished instead, and the joiner's car must have been stopped EXTRA_TIME
# seconds after the host's finish, when the extra time his finish started ran out. With
# JOIN_FINISHES on, the players stand in the order of their times on both pages, and with GAP
# the two times are at least GAP seconds apart (times compared to the hundredth the pages
# write). With IDEAL_SETUP ON both race cars have the ideal set-up the database names for the
# stage raced. The frames are 10 ms long on both; the two runs go at their own speeds, so the
# scripts wait for the other machine's steps (the players the match lists, their readiness, the
# pages) rather than for counts of frames.
# With HOST_PACKAGES (built package folders) those downloadable packages are installed in the
# host's installation only, with JOIN_PACKAGES in the joiner's. With RACED OFF the
# match is not raced: the stage results of the machines are not looked at. With RACE ON each
# machine's race must hold what every race of the program holds on the way
# (qel2_check_race_on_the_way: the race camera and the car drawn, the car heard, the
# co-driver's calls, the HUD's speed and gear the car's, in every racing frame, its finish
# too), its HUD must draw the rev gauge and the start lights, and its count-down's lights
# must keep to the agreed start.
# Across machines: SERVICE_OPTIONS are more options of the service's (where it listens, its
# certificate), SERVICE_HOST the name or address the games are told instead of 127.0.0.1,
# SERVICE_AUTHORITY the certificate authority they trust for it (QEL_ONLINE_SERVICE_CA: TLS);
# HOST_RUN and JOIN_RUN put a command before each machine's programs (the joiner's lister
# too), such as one that runs them in a network namespace of their own.
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(SERVICE_DIR ${WORK}/service)
execute_process(COMMAND ${SERVICE_FIXTURE} start ${OLSERVICE} ${SERVICE_DIR} ${DATA} ${SERVICE_OPTIONS} RESULT_VARIABLE code
                OUTPUT_VARIABLE why ERROR_VARIABLE why)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the online service did not start: ${why}")
endif()
file(READ ${SERVICE_DIR}/port port)
string(STRIP "${port}" port)
if(NOT SERVICE_HOST)
  set(SERVICE_HOST 127.0.0.1)
endif()
set(service ${SERVICE_HOST}:${port})
set(authority "")
if(SERVICE_AUTHORITY)
  set(authority "QEL_ONLINE_SERVICE_CA=${SERVICE_AUTHORITY}")
endif()

# Each machine: its installation, its player folder and its account.
foreach(side host join)
  if(side STREQUAL host)
    set(account host host@example.org)
    set(password hostpw)
  else()
    set(account guest guest@example.org)
    set(password guestpw)
  endif()
  set(machine ${WORK}/${side})
  file(MAKE_DIRECTORY ${machine})
  if(side STREQUAL host)
    qel2_own_installation(${machine}/installation ${HOST_PACKAGES})
  else()
    qel2_own_installation(${machine}/installation ${JOIN_PACKAGES})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${password}"
                  COMMAND ${CMAKE_COMMAND} -E env QEL_APPDATA=${machine}/appdata XDG_CONFIG_HOME=${machine}/config
                          ${ACCOUNTTOOL} ${machine}/appdata ${account}
                  RESULT_VARIABLE code ERROR_VARIABLE why)
  if(NOT code EQUAL 0)
    execute_process(COMMAND ${SERVICE_FIXTURE} stop - ${SERVICE_DIR})
    message(FATAL_ERROR "the ${side} machine's launcher settings could not be written: ${why}")
  endif()
endforeach()

# A machine's run in the background, bounded: its report in WORK/SIDE/out, its errors in
# WORK/SIDE/err, the process id of its bound in WORK/SIDE/pid, its exit code in
# WORK/SIDE/code once it ended.
function(start_machine side script)
  set(machine ${WORK}/${side})
  string(TOUPPER ${side} upper)
  set(run "${${upper}_RUN}")
  execute_process(COMMAND sh -c "(cd '${machine}' && QEL_APPDATA='${machine}/appdata' XDG_CONFIG_HOME='${machine}/config' QEL_ONLINE_SERVICE=${service} ${authority} ${run} timeout 900 '${QEL2}' --installation='${machine}/installation' --frame-time=0.01 --frames=4000000 --wait-seconds=400 --hosting-port=0 --report --no-window --stage-stand-in=TestStage --input-script='${script}' >'${machine}/out' 2>'${machine}/err' & echo $! >'${machine}/pid'; wait $!; echo $? >'${machine}/code.part' && mv '${machine}/code.part' '${machine}/code') </dev/null >/dev/null 2>&1 &"
                  RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${side} machine's run could not be started")
  endif()
endfunction()

# Stops the service and what still runs of the machines' runs, then fails with WHY.
function(give_up why)
  foreach(side host join)
    if(EXISTS ${WORK}/${side}/pid AND NOT EXISTS ${WORK}/${side}/code)
      file(READ ${WORK}/${side}/pid pid)
      string(STRIP "${pid}" pid)
      execute_process(COMMAND kill ${pid} ERROR_QUIET)
    endif()
  endforeach()
  execute_process(COMMAND ${SERVICE_FIXTURE} stop - ${SERVICE_DIR})
  set(reports "")
  foreach(side host join)
    if(EXISTS ${WORK}/${side}/out)
      file(READ ${WORK}/${side}/out out)
      file(READ ${WORK}/${side}/err err)
      string(APPEND reports "--- ${side}\n${out}${err}")
    endif()
  endforeach()
  message(FATAL_ERROR "${why}\n${reports}")
endfunction()

start_machine(host ${HOST_SCRIPT})
# The joiner searches once: it starts when the service lists the host's match.
set(listed FALSE)
foreach(i RANGE 300)
  if(EXISTS ${WORK}/host/code)
    break()
  endif()
  separate_arguments(join_run UNIX_COMMAND "${JOIN_RUN}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo guestpw
                  COMMAND ${CMAKE_COMMAND} -E env QEL_ONLINE_SERVICE=${service} ${authority} ${join_run} timeout 60 ${LISTER} --list guest guest@example.org
                  OUTPUT_VARIABLE listing ERROR_VARIABLE listing)
  if(listing MATCHES "matches listed: [1-9]")
    set(listed TRUE)
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.5)
endforeach()
if(NOT listed)
  give_up("the service never listed the host's match:\n${listing}")
endif()
start_machine(join ${JOIN_SCRIPT})

# Both runs end within their own bounds (their scripts' waits, their time-outs).
foreach(i RANGE 2000)
  if(EXISTS ${WORK}/host/code AND EXISTS ${WORK}/join/code)
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.5)
endforeach()
if(NOT EXISTS ${WORK}/host/code OR NOT EXISTS ${WORK}/join/code)
  give_up("a machine's run did not end")
endif()
execute_process(COMMAND ${SERVICE_FIXTURE} stop - ${SERVICE_DIR})

set(all "")
foreach(side host join)
  file(READ ${WORK}/${side}/code code)
  string(STRIP "${code}" code)
  file(READ ${WORK}/${side}/out out)
  file(READ ${WORK}/${side}/err err)
  set(${side}_text "${out}${err}")
  string(APPEND all "--- ${side}\n${out}${err}")
  if(NOT code EQUAL 0)
    give_up("the ${side} machine's run ended with ${code}")
  endif()
endforeach()
# With SERVICE_SEARCHES the host lists the service was asked for, as it logged them (the
# lister's before the joiner's own), join the joiner's report: "service: host list asked by
# profile N, filter "KEY=VALUE and ..."".
if(SERVICE_SEARCHES AND EXISTS ${SERVICE_DIR}/service.log)
  qel2_append_log_lines(join_text ${SERVICE_DIR}/service.log "^olservice: host list asked" "service: ")
endif()

# Each machine's report as a scripted run's: its patterns, its script's end, its files.
foreach(side host join)
  string(TOUPPER ${side} upper)
  set(EXPECT ${${upper}_EXPECT})
  if(side STREQUAL host)
    set(script ${HOST_SCRIPT})
  else()
    set(script ${JOIN_SCRIPT})
  endif()
  if(${side}_text MATCHES "IOError")
    message(FATAL_ERROR "the ${side} machine met an IOError:\n${all}")
  endif()
  if(NOT ${side}_text MATCHES "Qel2 unhandled flow labels: none\n")
    message(FATAL_ERROR "the ${side} machine's flows dropped labels, or it reported none:\n${all}")
  endif()
  qel2_check_scripted_report("${${side}_text}" ${script})
  # RACE=ON: each machine's race holds what any race holds on the way, and its HUD draws the
  # rev gauge and the start lights the player's display options ask for.
  if(RACE)
    qel2_check_race_on_the_way("${${side}_text}" "on the ${side} machine")
    if(NOT ${side}_text MATCHES "Qel2 race HUD in Game \\(([0-9]+) frames\\): ([^\n]+)\n")
      message(FATAL_ERROR "the ${side} machine should report its race's HUD:\n${all}")
    endif()
    set(hud "${CMAKE_MATCH_2}")
    foreach(movie rpm_gauge semaphore_lights)
      if(NOT hud MATCHES "(^|, )${movie} open [0-9]+ drawn ([0-9]+)(,|$)" OR CMAKE_MATCH_2 LESS 1)
        message(FATAL_ERROR "the ${side} machine's race should draw '${movie}' (${hud}):\n${all}")
      endif()
    endforeach()
    # The count-down's lights keep to the agreed start: of its five steps of a second before
    # the start, step K (1 to 4) comes while between 5 - K and 4 - K seconds are left.
    if(NOT ${side}_text MATCHES "Qel2 race count-down steps: ([^\n]*) before the agreed start\n")
      message(FATAL_ERROR "the ${side} machine's count-down should step by the agreed start:\n${all}")
    endif()
    set(countdown "${CMAKE_MATCH_1}")
    foreach(step 1 2 3 4)
      if(NOT countdown MATCHES "(^|, )${step} at (-?[0-9]+)\\.([0-9][0-9]) s(,|$)")
        message(FATAL_ERROR "the ${side} machine's count-down never showed step ${step} (${countdown}):\n${all}")
      endif()
      math(EXPR left "${CMAKE_MATCH_2} * 100 + 1${CMAKE_MATCH_3} - 100")
      math(EXPR most "(5 - ${step}) * 100")
      math(EXPR least "(4 - ${step}) * 100")
      if(left GREATER most OR NOT left GREATER least)
        message(FATAL_ERROR "the ${side} machine's count-down showed step ${step} ${left} hundredths of a second before the agreed start, not within its second (${countdown}):\n${all}")
      endif()
    endforeach()
  endif()
endforeach()

if(DEFINED RACED AND NOT RACED)
  message(STATUS "${all}both machines' runs ended as their scripts say\n")
  return()
endif()

# With IDEAL_SETUP ON each machine's race car has the ideal set-up the database names for
# the stage raced: every set-up value of the car is the ideal set-up's value of that name.
if(IDEAL_SETUP)
  foreach(side host join)
    if(NOT ${side}_text MATCHES "Qel2 race car set-up: ([^\n]*)\n")
      message(FATAL_ERROR "the ${side} machine's report holds no set-up of its race car:\n${all}")
    endif()
    set(car "${CMAKE_MATCH_1}")
    if(NOT ${side}_text MATCHES "Qel2 race car stage: [^\n]*, ideal set-up [^:\n]*: ([^\n]*)\n")
      message(FATAL_ERROR "the ${side} machine's race holds no stage with an ideal set-up:\n${all}")
    endif()
    string(REPLACE ", " ";" ideal "${CMAKE_MATCH_1}")
    string(REPLACE ", " ";" values "${car}")
    if(car STREQUAL "none" OR NOT values)
      message(FATAL_ERROR "the ${side} machine's race car has no set-up values:\n${all}")
    endif()
    foreach(value IN LISTS values)
      list(FIND ideal "${value}" at)
      if(at LESS 0)
        message(FATAL_ERROR "the ${side} machine's race car has ${value}, not the stage's ideal set-up (${CMAKE_MATCH_1}):\n${all}")
      endif()
    endforeach()
  endforeach()
endif()

# With JOIN_FINISHES OFF the joiner never reaches the finish: both pages list the host
# finished, in his car's time, and the guest not finished (the race's -1 s of a player
# without a time), each machine's own row its own.
if(DEFINED JOIN_FINISHES AND NOT JOIN_FINISHES)
  if(NOT host_text MATCHES "Qel2 race finishes: car [0-9]+ in ([0-9]+\\.[0-9][0-9]) s")
    message(FATAL_ERROR "the host's race holds no finish of his car:\n${all}")
  endif()
  set(raced "${CMAKE_MATCH_1}")
  foreach(side host join)
    if(side STREQUAL host)
      set(mine_host " \\(this player\\)")
      set(mine_guest "")
    else()
      set(mine_host "")
      set(mine_guest " \\(this player\\)")
    endif()
    if(NOT ${side}_text MATCHES "Qel2 online stage results: [^\n]*rows 2: ([^\n]*)")
      message(FATAL_ERROR "the ${side} machine's stage results do not list two players:\n${all}")
    endif()
    set(rows "${CMAKE_MATCH_1}")
    if(NOT rows MATCHES "^1 host ${raced} s finished${mine_host}, 2 guest -1\\.00 s not finished${mine_guest}$")
      message(FATAL_ERROR "the ${side} machine's stage results are not the host finished in ${raced} s and the guest not finished (${rows}):\n${all}")
    endif()
  endforeach()
  # The joiner's car was stopped where it stood when the extra time the host's finish
  # started (EXTRA_TIME seconds) ran out. The joiner's race starts it when the host's result
  # reaches it ("Qel2 race extra time: from T s", on his race clock), which a loaded machine
  # reads late (0.28 s after the host's finish beside a load of 60 to 90): his car stops
  # EXTRA_TIME seconds after that on the same clock, within a step, and the extra time
  # starts no earlier than the host's finish (each machine times its race from its own
  # start, which the match agrees to within a few frames).
  if(NOT join_text MATCHES "Qel2 race finishes: car [0-9]+ in ([0-9]+)\\.([0-9][0-9]) s")
    message(FATAL_ERROR "the joiner's race holds no end of his car:\n${all}")
  endif()
  math(EXPR stopped "${CMAKE_MATCH_1} * 100 + 1${CMAKE_MATCH_2} - 100")
  if(NOT join_text MATCHES "Qel2 race extra time: from ([0-9]+)\\.([0-9][0-9]) s\n")
    message(FATAL_ERROR "the joiner's race started no extra time:\n${all}")
  endif()
  math(EXPR extra_from "${CMAKE_MATCH_1} * 100 + 1${CMAKE_MATCH_2} - 100")
  string(REPLACE "." "" hosted "${raced}")
  math(EXPR late "${stopped} - ${extra_from} - ${EXTRA_TIME} * 100")
  math(EXPR told "${extra_from} - ${hosted}")
  if(late LESS -5 OR late GREATER 5 OR told LESS -20)
    message(FATAL_ERROR "the joiner's car was stopped ${late} hundredths of a second after ${EXTRA_TIME} s of extra time, which started ${told} hundredths after the host's finish:\n${all}")
  endif()
  message(STATUS "${all}both machines' stage results: host finished in ${raced} s, guest not finished, his car stopped ${EXTRA_TIME} s later\n")
  return()
endif()

# A time as the pages write it ("12.34") in hundredths of a second, into OUT.
function(hundredths time out)
  if(NOT time MATCHES "^([0-9]+)\\.([0-9][0-9])$")
    message(FATAL_ERROR "'${time}' is not a time in seconds with two decimals")
  endif()
  math(EXPR value "${CMAKE_MATCH_1} * 100 + 1${CMAKE_MATCH_2} - 100")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Two times as the pages write them agree when they are no more than a hundredth apart: the
# precision the pages write them with.
function(same_time a b out)
  hundredths(${a} ha)
  hundredths(${b} hb)
  math(EXPR gap "${ha} - ${hb}")
  if(gap LESS -1 OR gap GREATER 1)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# The stage results on both machines: every player finished, this machine's row its own
# car's finish, the same time for each player on both pages, the players in the order of
# their times, the two times apart (the joiner drives differently) by at least GAP seconds
# when the check is given GAP.
foreach(side host join)
  if(side STREQUAL host)
    set(own host)
  else()
    set(own guest)
  endif()
  if(NOT ${side}_text MATCHES "Qel2 online stage results: [^\n]*rows 2: ([^\n]*)")
    message(FATAL_ERROR "the ${side} machine's stage results do not list two players:\n${all}")
  endif()
  set(rows "${CMAKE_MATCH_1}")
  if(NOT ${side}_text MATCHES "Qel2 race finishes: car [0-9]+ in ([0-9]+\\.[0-9][0-9]) s")
    message(FATAL_ERROR "the ${side} machine's race holds no finish of its car:\n${all}")
  endif()
  set(raced "${CMAKE_MATCH_1}")
  foreach(nick host guest)
    if(NOT rows MATCHES "(^|, )([0-9]+) ${nick} ([0-9]+\\.[0-9][0-9]) s finished( \\(this player\\))?(,|$)")
      message(FATAL_ERROR "the ${side} machine's stage results hold no finished time of ${nick} (${rows})")
    endif()
    set(${side}_${nick}_place "${CMAKE_MATCH_2}")
    set(${side}_${nick} "${CMAKE_MATCH_3}")
    set(mine "${CMAKE_MATCH_4}")
    if(nick STREQUAL own AND NOT mine)
      message(FATAL_ERROR "the ${side} machine's row of its own player ${nick} is not marked his (${rows})")
    endif()
    if(NOT nick STREQUAL own AND mine)
      message(FATAL_ERROR "the ${side} machine marks the other player ${nick} as its own (${rows})")
    endif()
  endforeach()
  same_time(${${side}_${own}} ${raced} agrees)
  if(NOT agrees)
    message(FATAL_ERROR "the ${side} machine's page shows ${own} ${${side}_${own}} s, its car finished in ${raced} s:\n${all}")
  endif()
  # The faster player first, the other second.
  hundredths(${${side}_host} host_time)
  hundredths(${${side}_guest} guest_time)
  if(host_time LESS guest_time)
    set(first host)
    set(second guest)
  else()
    set(first guest)
    set(second host)
  endif()
  if(NOT ${side}_${first}_place EQUAL 1 OR NOT ${side}_${second}_place EQUAL 2)
    message(FATAL_ERROR "the ${side} machine's page does not put ${first} (${${side}_${first}} s) before ${second} (${${side}_${second}} s): ${rows}\n${all}")
  endif()
  if(DEFINED GAP)
    hundredths(${GAP} least)
    math(EXPR apart "${host_time} - ${guest_time}")
    if(apart LESS 0)
      math(EXPR apart "0 - ${apart}")
    endif()
    if(apart LESS least)
      message(FATAL_ERROR "the ${side} machine's page shows the two players ${apart} hundredths of a second apart, not at least ${GAP} s (${rows}):\n${all}")
    endif()
  endif()
endforeach()
foreach(nick host guest)
  same_time(${host_${nick}} ${join_${nick}} agrees)
  if(NOT agrees OR NOT host_${nick}_place EQUAL join_${nick}_place)
    message(FATAL_ERROR "the machines' pages differ on ${nick} (host: place ${host_${nick}_place} in ${host_${nick}} s, joiner: place ${join_${nick}_place} in ${join_${nick}} s):\n${all}")
  endif()
endforeach()
message(STATUS "${all}both machines' stage results agree: host ${host_host} s, guest ${host_guest} s\n")
