# Runs Qel2 headless with a committed input script (SCRIPT) through the online pages, logged
# in to a local online service of the check's own (started by SERVICE_FIXTURE with OLSERVICE
# and the installation's files DATA, with the fixture's accounts, stopped at the end) with the
# account NICK, EMAIL, PASSWORD that the launcher's settings name (written by ACCOUNTTOOL).
# With HOST_DEMO (onlinedemo) another player (HOST_NICK, HOST_EMAIL, HOST_PASSWORD) hosts a
# match on the service first, from the installation's files (DATA) and the built installation (RACE), and is stopped
# after the run; with HOST_PATIENCE he waits for each step of the other players until it
# comes, up to 120 s times the patience from his start (a bound only a hang reaches), and
# his own pauses last that many times as long; with HOST_OPTION he hosts with those options of his own (--super-special ...);
# with HOST_EXPECT his log must match that regular expression; with HOST_MARK the file
# "host.mark" stands in WORK once his log matches that one, so that the script can wait for
# what his machine saw ("wait file:../host.mark", as the friend's below). With JOIN_NICK, JOIN_EMAIL
# and JOIN_PASSWORD a third player joins his match with the same program (onlinedemo --join,
# bounded, stopped after the run) and races it with him; with HOST_WAIT the run starts only
# once the host's log matches that regular expression (such as his race under way). With
# VISIT_NICK, VISIT_EMAIL and VISIT_PASSWORD a visitor (onlinedemo --visit, bounded, given
# 30 s after the run to end on his own) looks in on the host's match once the host's log
# matches VISIT_WAIT, while the run goes on; his log's "visit: ..." lines join the report.
# With FRIEND_NICK, FRIEND_EMAIL and FRIEND_PASSWORD a friend of the player hosts a match of
# his own on the same service with the same program (onlinedemo --host, bounded, stopped
# after the run) once the host's log matches FRIEND_WAIT (at once without); the file
# "friend.hosting" stands in WORK once the friend hosts, so that the script can wait for it
# ("wait file:../friend.hosting", from the run's own installation). The platform's friends
# (QEL_PLATFORM_FRIENDS) are the service's accounts by nick, and with FRIEND_ALIAS=NAME=NICK
# that account by NAME too: a script's "invite" from one carries his profile id. With GHOST_DEMO (onlinedemo) the other player (guest) first uploads a ghost of
# the stage GHOST_STAGE in GHOST_TIME seconds to the stage's time records (with GHOST_OPTION,
# one more option of its, such as --car=ID). With ANSWER the run
# answers its questions with that choice (see MenuScriptCheck.cmake); with SAVED_FILE that
# file must be in the save folder after the run. With SERVICE_PHOTOS the service's own
# store is read back after the run (with the sqlite3 program): the line "service photos: N
# record(s), files: TYPE SIZE, ..." (the "Photos" records and the stored files) and the line
# "service photo records: ID thumb FILE clip FILE, ..." (the files each record names) join the
# report the EXPECT patterns are matched against. A login the service refuses or drops as its
# option asks adds the service's own line of it ("service: ..."). With SERVICE_SEARCHES each
# host list the run's searches asked the service for joins it as the service logged it:
# "service: host list asked by profile N, filter "KEY=VALUE and ..."".
# The run must end on the script's end with 0 and its report match each
# regular expression of EXPECT. The run's frames are 10 ms long: the pages' own waits and
# animations count the frame clock, the time-outs against the service and the other players
# the real one, and the scripts wait for the service's answers (wait online:idle) rather than
# for a count of frames. A match the run hosts takes any free port, so that the checks run
# side by side. FRAME_TIME sets another frame time (a run that races a stage first takes
# 40 ms), FRAMES another bound of the run's frames. With PACKAGES (a list of built package
# folders) the run's installation has those downloadable packages installed (see below).
include(${CMAKE_CURRENT_LIST_DIR}/Qel2Play.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# With PACKAGES the run plays an installation of its own under WORK with those packages
# installed (qel2_own_installation). With FRIEND_NICK or HOST_MARK (below) it plays one too,
# without packages: the program works in its installation's folder, so that a script's file
# wait names WORK's files as "../NAME".
if(PACKAGES OR FRIEND_NICK OR HOST_MARK)
  qel2_own_installation(${WORK}/installation ${PACKAGES})
  set(ROOT ${WORK}/installation)
endif()
set(ENV{QEL_APPDATA} ${WORK}/appdata)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${PASSWORD}"
                COMMAND ${ACCOUNTTOOL} ${WORK}/appdata ${NICK} ${EMAIL} RESULT_VARIABLE code ERROR_VARIABLE why)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the launcher's settings could not be written: ${why}")
endif()
# With SEED_SAVES those files are in the player's save folder before the run.
if(SEED_SAVES)
  file(MAKE_DIRECTORY ${WORK}/appdata/Saves)
  file(COPY ${SEED_SAVES} DESTINATION ${WORK}/appdata/Saves)
endif()
set(SERVICE_DIR ${WORK}/service)
# With SERVICE_OPTION the service runs with that option of its own (a record limit, say).
execute_process(COMMAND ${SERVICE_FIXTURE} start ${OLSERVICE} ${SERVICE_DIR} ${DATA} ${SERVICE_OPTION} RESULT_VARIABLE code
                OUTPUT_VARIABLE why ERROR_VARIABLE why)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the online service did not start: ${why}")
endif()
# With SEED_POINTS the player NICK has that many overall experience points on the service
# before the run, as if he had raced before (olservice add-points on the service's store).
if(SEED_POINTS)
  execute_process(COMMAND ${OLSERVICE} add-points ${SERVICE_DIR}/accounts.db ${DATA} ${NICK} ${SEED_POINTS}
                  RESULT_VARIABLE code OUTPUT_VARIABLE why ERROR_VARIABLE why)
  if(NOT code EQUAL 0)
    execute_process(COMMAND ${SERVICE_FIXTURE} stop - ${SERVICE_DIR})
    message(FATAL_ERROR "the player's points were not seeded: ${why}")
  endif()
endif()
file(READ ${SERVICE_DIR}/port port)
string(STRIP "${port}" port)
set(ENV{QEL_ONLINE_SERVICE} 127.0.0.1:${port})
# The stand-in platform knows the fixture's accounts as friends by their nicks, with their
# profile ids, so that a script's invitation carries the friend's id as an overlay's does;
# with FRIEND_ALIAS (NAME=NICK) it knows that account under another name too.
file(STRINGS ${SERVICE_DIR}/profiles profiles)
set(friends "")
set(alias "")
set(aliased "")
if(FRIEND_ALIAS MATCHES "^([^=]+)=(.+)$")
  set(alias "${CMAKE_MATCH_1}")
  set(aliased "${CMAKE_MATCH_2}")
endif()
foreach(line IN LISTS profiles)
  string(REPLACE " " "=" entry "${line}")
  list(APPEND friends "${entry}")
  if(alias AND line MATCHES "^${aliased} ([0-9]+)$")
    list(APPEND friends "${alias}=${CMAKE_MATCH_1}")
  endif()
endforeach()
if(alias AND NOT friends MATCHES "(^|;)${alias}=")
  message(FATAL_ERROR "FRIEND_ALIAS ${FRIEND_ALIAS}: the service has no account \"${aliased}\" (${profiles})")
endif()
string(REPLACE ";" "," friends "${friends}")
set(ENV{QEL_PLATFORM_FRIENDS} "${friends}")

set(host_pid "")
if(HOST_DEMO)
  # The other player hosts in the background, bounded; his log says when he hosts (made
  # here: the background shell may open it later than the first look).
  file(WRITE ${WORK}/host.log "")
  set(patience "")
  set(host_bound 120)
  if(HOST_PATIENCE)
    # Each step of the other machines (the player's joining, readiness, loading, results)
    # is waited for however late it comes, up to the run's bound, which only a hang reaches
    # (--hang-seconds, a little inside the time-out so that the log says which step hung);
    # the patience stretches the host's own pauses.
    math(EXPR hang_seconds "120 * ${HOST_PATIENCE}")
    math(EXPR host_bound "${hang_seconds} + 30")
    set(patience "--patience=${HOST_PATIENCE} --hang-seconds=${hang_seconds}")
  endif()
  execute_process(COMMAND sh -c "echo '${HOST_PASSWORD}' | timeout ${host_bound} '${HOST_DEMO}' --host ${HOST_NICK} ${HOST_EMAIL} --data='${DATA}' --race='${RACE}' --stage-stand-in=TestStage --port=0 ${patience} ${HOST_OPTION} >'${WORK}/host.log' 2>&1 & echo $!"
                  OUTPUT_VARIABLE host_pid)
  string(STRIP "${host_pid}" host_pid)
  set(hosting FALSE)
  # A tenth of a second a look, as long as the host is bounded: his log-in and his lobby
  # each wait up to their own bound (times his patience), longer on a loaded machine.
  math(EXPR hosting_looks "${host_bound} * 10")
  foreach(i RANGE ${hosting_looks})
    file(READ ${WORK}/host.log host_log)
    if(host_log MATCHES "hosting on port")
      set(hosting TRUE)
      break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
  endforeach()
  if(NOT hosting)
    execute_process(COMMAND kill ${host_pid})
    execute_process(COMMAND ${SERVICE_FIXTURE} stop - ${SERVICE_DIR})
    message(FATAL_ERROR "the other player hosted no match:\n${host_log}")
  endif()
endif()

set(mark_pid "")
if(HOST_DEMO AND HOST_MARK)
  # A tenth of a second a look in the background, as long as the host is bounded.
  file(REMOVE ${WORK}/host.mark)
  math(EXPR mark_looks "${host_bound} * 10")
  execute_process(COMMAND sh -c "(n=0; until grep -Eq '${HOST_MARK}' '${WORK}/host.log'; do n=$((n + 1)); [ $n -le ${mark_looks} ] || exit 1; sleep 0.1; done; : >'${WORK}/host.mark') </dev/null >/dev/null 2>&1 & echo $!"
                  OUTPUT_VARIABLE mark_pid)
  string(STRIP "${mark_pid}" mark_pid)
endif()
set(join_pid "")
if(HOST_DEMO AND JOIN_NICK)
  file(WRITE ${WORK}/join.log "")
  execute_process(COMMAND sh -c "echo '${JOIN_PASSWORD}' | timeout ${host_bound} '${HOST_DEMO}' --join ${JOIN_NICK} ${JOIN_EMAIL} --data='${DATA}' --race='${RACE}' --stage-stand-in=TestStage ${patience} >'${WORK}/join.log' 2>&1 & echo $!"
                  OUTPUT_VARIABLE join_pid)
  string(STRIP "${join_pid}" join_pid)
endif()
set(visit_pid "")
if(HOST_DEMO AND VISIT_NICK)
  # The host's log is looked at a tenth of a second a look in the background, as long as the
  # host is bounded; the looking shell then becomes the visit's own bounded run, so that its
  # process is the one stopped after the run. No pipe may stand between: the password is read
  # from a file of the check's own.
  file(WRITE ${WORK}/visit.log "")
  file(WRITE ${WORK}/visit.in "${VISIT_PASSWORD}\n")
  math(EXPR visit_looks "${host_bound} * 10")
  execute_process(COMMAND sh -c "(n=0; until grep -Eq '${VISIT_WAIT}' '${WORK}/host.log'; do n=$((n + 1)); [ $n -le ${visit_looks} ] || exit 1; sleep 0.1; done; exec timeout ${host_bound} '${HOST_DEMO}' --visit ${VISIT_NICK} ${VISIT_EMAIL} --data='${DATA}' --race='${RACE}' --stage-stand-in=TestStage ${patience} <'${WORK}/visit.in') >'${WORK}/visit.log' 2>&1 </dev/null & echo $!"
                  OUTPUT_VARIABLE visit_pid)
  string(STRIP "${visit_pid}" visit_pid)
endif()
if(HOST_DEMO AND HOST_WAIT)
  # A tenth of a second a look, as long as the host is bounded.
  math(EXPR looks "${host_bound} * 10")
  set(waited FALSE)
  foreach(i RANGE ${looks})
    file(READ ${WORK}/host.log host_log)
    if(host_log MATCHES "${HOST_WAIT}")
      set(waited TRUE)
      break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
  endforeach()
  if(NOT waited)
    execute_process(COMMAND kill ${host_pid} ${join_pid})
    execute_process(COMMAND ${SERVICE_FIXTURE} stop - ${SERVICE_DIR})
    set(join_log "")
    if(EXISTS ${WORK}/join.log)
      file(READ ${WORK}/join.log join_log)
    endif()
    message(FATAL_ERROR "the other player's log never matched '${HOST_WAIT}':\n${host_log}\n${join_log}")
  endif()
endif()

set(friend_pid "")
if(HOST_DEMO AND FRIEND_NICK)
  # As the visitor: the looking shell becomes the friend's bounded run, its password read
  # from a file of the check's own; beside it a second look writes the mark once he hosts.
  file(WRITE ${WORK}/friend.log "")
  file(WRITE ${WORK}/friend.in "${FRIEND_PASSWORD}\n")
  file(REMOVE ${WORK}/friend.hosting)
  math(EXPR friend_looks "${host_bound} * 10")
  set(friend_wait ":")
  if(FRIEND_WAIT)
    set(friend_wait "n=0; until grep -Eq '${FRIEND_WAIT}' '${WORK}/host.log'; do n=$((n + 1)); [ $n -le ${friend_looks} ] || exit 1; sleep 0.1; done")
  endif()
  set(friend_mark "(m=0; until grep -q 'hosting on port' '${WORK}/friend.log'; do m=$((m + 1)); [ $m -le ${friend_looks} ] || exit 1; sleep 0.1; done; : >'${WORK}/friend.hosting') &")
  execute_process(COMMAND sh -c "(${friend_wait}; ${friend_mark} exec timeout ${host_bound} '${HOST_DEMO}' --host ${FRIEND_NICK} ${FRIEND_EMAIL} --data='${DATA}' --race='${RACE}' --stage-stand-in=TestStage --port=0 ${patience} <'${WORK}/friend.in') >'${WORK}/friend.log' 2>&1 </dev/null & echo $!"
                  OUTPUT_VARIABLE friend_pid)
  string(STRIP "${friend_pid}" friend_pid)
endif()

if(GHOST_DEMO)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo guestpw
                  COMMAND timeout 120 ${GHOST_DEMO} --ghost guest guest@example.org --data=${DATA} --stage=${GHOST_STAGE}
                          --time=${GHOST_TIME} ${GHOST_OPTION}
                  RESULT_VARIABLE code OUTPUT_VARIABLE why ERROR_VARIABLE why)
  if(NOT code EQUAL 0)
    execute_process(COMMAND ${SERVICE_FIXTURE} stop - ${SERVICE_DIR})
    message(FATAL_ERROR "the other player's ghost was not uploaded: ${why}")
  endif()
endif()
if(NOT FRAME_TIME)
  set(FRAME_TIME 0.01)
endif()
if(NOT FRAMES)
  set(FRAMES 4000000)
endif()
set(answer "")
if(ANSWER)
  set(answer --answer=${ANSWER})
endif()
# DRIVEN=ON: the computer drives the player's car (a stage of bends no key script steers).
# Every road stage is raced on the test stage's straight, on Qel2 as on the other machines'
# onlinedemo (which holds full throttle): both race the same road.
set(driven --stage-stand-in=TestStage)
if(DRIVEN)
  list(APPEND driven --computer-drives-player)
endif()

execute_process(COMMAND ${QEL2} --installation=${ROOT} --frame-time=${FRAME_TIME} --frames=${FRAMES} --wait-seconds=400 --hosting-port=0 --report --no-window
                        --input-script=${SCRIPT} ${answer} ${driven}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE errors TIMEOUT 600)
if(host_pid)
  execute_process(COMMAND kill ${host_pid} ERROR_QUIET)
endif()
if(mark_pid)
  execute_process(COMMAND kill ${mark_pid} ERROR_QUIET)
endif()
if(friend_pid)
  execute_process(COMMAND kill ${friend_pid} ERROR_QUIET)
endif()
if(join_pid)
  execute_process(COMMAND kill ${join_pid})
endif()
if(visit_pid)
  # The visitor ends on his own once he has left (the run may have seen him go first); he is
  # stopped only after 30 s more.
  foreach(i RANGE 300)
    execute_process(COMMAND kill -0 ${visit_pid} RESULT_VARIABLE alive ERROR_QUIET)
    if(NOT alive EQUAL 0)
      break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
  endforeach()
  execute_process(COMMAND kill ${visit_pid} ERROR_QUIET)
endif()
execute_process(COMMAND ${SERVICE_FIXTURE} stop - ${SERVICE_DIR})
set(text "${out}${errors}")
if(visit_pid)
  qel2_append_log_lines(text ${WORK}/visit.log "^visit: " "the visitor: ")
endif()
# What the friend's machine saw of the player: his match hosted, a joiner in his lobby
# ("the friend: lobby: joiner ID on grid slot N").
if(friend_pid)
  qel2_append_log_lines(text ${WORK}/friend.log "^(hosting on port|lobby: joiner)" "the friend: ")
endif()
# A login the service refused or dropped on purpose (its options) joins the report as the
# service logged it: "service: login N ("NICK") refused as asked, ...".
if(EXISTS ${SERVICE_DIR}/service.log)
  qel2_append_log_lines(text ${SERVICE_DIR}/service.log " as asked" "service: ")
  if(SERVICE_SEARCHES)
    qel2_append_log_lines(text ${SERVICE_DIR}/service.log "^olservice: host list asked" "service: ")
  endif()
endif()
if(SERVICE_PHOTOS)
  find_program(SQLITE3 sqlite3)
  if(NOT SQLITE3)
    message(FATAL_ERROR "the service's store cannot be read back without the sqlite3 program")
  endif()
  set(store ${SERVICE_DIR}/accounts.db)
  # The service just stopped may still be letting go of its store: wait for its lock.
  set(SQLITE3 ${SQLITE3} -cmd ".timeout 10000")
  execute_process(COMMAND ${SQLITE3} ${store} "SELECT id FROM record_tables WHERE name = 'Photos'"
                  OUTPUT_VARIABLE photos_table OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE sql_code)
  set(photo_records 0)
  if(sql_code EQUAL 0 AND photos_table MATCHES "^[0-9]+$")
    execute_process(COMMAND ${SQLITE3} ${store} "SELECT count(*) FROM records_${photos_table}"
                    OUTPUT_VARIABLE photo_records OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  execute_process(COMMAND ${SQLITE3} ${store} "SELECT content_type || ' ' || size FROM record_files ORDER BY fileid"
                  OUTPUT_VARIABLE stored_files OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ", " stored_files "${stored_files}")
  if(stored_files STREQUAL "")
    set(stored_files "none")
  endif()
  string(APPEND text "service photos: ${photo_records} record(s), files: ${stored_files}\n")
  # Which stored files each record names: "service photo records: ID thumb FILE clip FILE, ...".
  set(photo_rows "none")
  if(photo_records GREATER 0)
    execute_process(COMMAND ${SQLITE3} ${store} "SELECT position FROM record_columns WHERE table_id = ${photos_table} AND name = 'STAT_IMAGE_THUMB'"
                    OUTPUT_VARIABLE thumb_column OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${SQLITE3} ${store} "SELECT position FROM record_columns WHERE table_id = ${photos_table} AND name = 'STAT_IMAGE_CLIP'"
                    OUTPUT_VARIABLE clip_column OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(thumb_column MATCHES "^[0-9]+$" AND clip_column MATCHES "^[0-9]+$")
      execute_process(COMMAND ${SQLITE3} ${store}
                              "SELECT recordid || ' thumb ' || c${thumb_column} || ' clip ' || c${clip_column} FROM records_${photos_table} ORDER BY recordid"
                      OUTPUT_VARIABLE photo_rows OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(REPLACE "\n" ", " photo_rows "${photo_rows}")
    endif()
  endif()
  string(APPEND text "service photo records: ${photo_rows}\n")
endif()
if(NOT code EQUAL 0)
  message(FATAL_ERROR "Qel2 with ${SCRIPT} ended with ${code}:\n${text}")
endif()
# With HOST_EXPECT the other player's log must match that regular expression: what his
# machine saw of the match (the vote's result, the rematch's decision).
if(HOST_EXPECT)
  file(READ ${WORK}/host.log host_log)
  if(NOT host_log MATCHES "${HOST_EXPECT}")
    message(FATAL_ERROR "the other player's log does not match '${HOST_EXPECT}':\n${host_log}\n${text}")
  endif()
  string(REGEX MATCH "${HOST_EXPECT}" host_seen "${host_log}")
  string(APPEND text "the other player: ${host_seen}\n")
endif()
qel2_check_scripted_report("${text}" ${SCRIPT})
# With TIMES_AGREE the online stage results page's times are the races' own: the row of this
# player holds the time a car of this machine's race finished in ("Qel2 race finishes:"; his
# own car is the only one but on a head-to-head stage, where every player's car races on each
# machine), and every row's time is the one the other player's machine (HOST_DEMO) raced or
# received for that player ("result: NICK ID TIME s finished" in its log).
if(TIMES_AGREE)
  if(NOT text MATCHES "Qel2 online stage results: [^\n]*rows [0-9]+: ([^\n]*)")
    message(FATAL_ERROR "no online stage results line to compare with the races:\n${text}")
  endif()
  set(rows "${CMAKE_MATCH_1}")
  if(NOT text MATCHES "Qel2 race finishes: ([^\n]*)\n")
    message(FATAL_ERROR "this machine's race holds no car's finish:\n${text}")
  endif()
  string(REGEX MATCHALL "car [0-9]+ in [0-9]+\\.[0-9][0-9] s" finishes "${CMAKE_MATCH_1}")
  set(race_times)
  foreach(finish IN LISTS finishes)
    string(REGEX REPLACE "^car [0-9]+ in ([0-9]+\\.[0-9][0-9]) s$" "\\1" finish_time "${finish}")
    list(APPEND race_times "${finish_time}")
  endforeach()
  if(NOT race_times)
    message(FATAL_ERROR "this machine's race holds no car's finish:\n${text}")
  endif()
  file(READ ${WORK}/host.log host_log)
  string(REGEX MATCHALL "[0-9]+ [^ ,]+ [0-9]+\\.[0-9][0-9] s finished( \\(this player\\))?" entries "${rows}")
  list(LENGTH entries entry_count)
  if(entry_count LESS 2)
    message(FATAL_ERROR "the online stage results list fewer than two finished players (${rows})")
  endif()
  set(own_rows 0)
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "^[0-9]+ ([^ ,]+) ([0-9]+\\.[0-9][0-9]) s" _ "${entry}")
    set(nick "${CMAKE_MATCH_1}")
    set(page_time "${CMAKE_MATCH_2}")
    if(entry MATCHES "this player")
      math(EXPR own_rows "${own_rows} + 1")
      list(FIND race_times "${page_time}" raced_at)
      if(raced_at EQUAL -1)
        message(FATAL_ERROR "the page shows this player ${page_time} s, no car of his race finished then (${race_times}):\n${text}")
      endif()
    endif()
    string(REPLACE "." "\\." page_pattern "${page_time}")
    if(NOT host_log MATCHES "result: ${nick} [0-9a-f]+ ${page_pattern} s finished")
      message(FATAL_ERROR "the page shows ${nick} ${page_time} s, the other machine's race did not:\n${host_log}\n${text}")
    endif()
  endforeach()
  if(NOT own_rows EQUAL 1)
    message(FATAL_ERROR "the online stage results hold ${own_rows} rows of this player (${rows})")
  endif()
  string(APPEND text "online stage times agree with both races\n")
endif()
if(SAVED_FILE AND NOT EXISTS ${WORK}/appdata/Saves/${SAVED_FILE})
  file(GLOB saved RELATIVE ${WORK}/appdata ${WORK}/appdata/Saves/*)
  message(FATAL_ERROR "the save folder lacks ${SAVED_FILE} (it holds: ${saved}):\n${text}")
endif()
message(STATUS "${text}")
