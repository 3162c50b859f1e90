# The online checks across machines.

# The two-games match (qel2_online_two_games) as if on three machines (TwoMachinesCheck.sh):
# network namespaces of the check's own, the service in one with a bridge, each game in one of
# its own behind a veth pair. The service listens on the bridge's address only, with TLS and
# the build's test certificate; each game reaches it by the name "service.test" (resolved at
# login through the check's hosts file) and checks its certificate against that name. The
# service tells each game the address its connection came from (10.77.0.2, 10.77.0.3): the host
# binds its match where it meets the service, its listing carries that address as both its
# public and its own one, and the joiner, behind no router of the host's, joins it directly
# across the bridge. Both race the stage as in the loopback match and see the same results.
# Skipped (with the reason) where the machine makes no user and network namespaces.
add_test(NAME qel2_online_two_machines
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/TwoMachinesCheck.sh ${CMAKE_CURRENT_BINARY_DIR}/onlinetwomachines ${QEL_TEST_CERTIFICATES}
                 ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/onlinetwomachines
                 -DHOST_SCRIPT=${QEL2_MENU_SCRIPTS}/online_two_games_host.txt -DJOIN_SCRIPT=${QEL2_MENU_SCRIPTS}/online_two_games_join.txt
                 ${_online_service} -DACCOUNTTOOL=$<TARGET_FILE:launcheraccount> -DLISTER=$<TARGET_FILE:onlinedemo> -DGAP=1.00 -DRACE=ON
                 "-DHOST_EXPECT=online service: Qel2011pc at service\\.test:[0-9]+\n;Qel2 online: login level 3 as host, match 101 hosted \\(lobby route 2\\), match maker state 5, players 1: host status 1,;Qel2 online starting grid: page opened 1 time\\(s\\), stage started 1 time\\(s\\), mode 0, rows 2: 1 host ol_ready \\(this player\\), 2 guest ol_ready[,\n];Qel2 missing texts: none\n"
                 "-DJOIN_EXPECT=online service: Qel2011pc at service\\.test:[0-9]+\n;Qel2 online: login level 3 as guest, no match;Qel2 online starting grid: page opened 1 time\\(s\\), stage started 1 time\\(s\\), mode 0, rows 2: 1 host ol_ready, 2 guest ol_ready \\(this player\\)[,\n];Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/OnlineTwoGamesCheck.cmake)
set_tests_properties(qel2_online_two_machines PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77)
if(QEL_SANITIZE)
  set_tests_properties(qel2_online_two_machines PROPERTIES DISABLED TRUE)
endif()

# An invitation by the friend's profile id (online_invite_by_id.txt): the platform knows the
# account that hosts ("host", onlinedemo) as "Anna" (FRIEND_ALIAS), so the invitation names
# Anna and carries host's id; the online mode finds the match by the id, not the name, joins
# it by the invitation's route (6) and enters the lobby with both players.
add_test(NAME qel2_online_invite_by_id
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/onlineinvitebyid
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/online_invite_by_id.txt ${_online_service}
                 -DACCOUNTTOOL=$<TARGET_FILE:launcheraccount> -DNICK=guest -DEMAIL=guest@example.org -DPASSWORD=guestpw
                 -DHOST_DEMO=$<TARGET_FILE:onlinedemo> -DHOST_NICK=host -DHOST_EMAIL=host@example.org -DHOST_PASSWORD=hostpw -DHOST_PATIENCE=5
                 -DRACE=${QEL_SAMPLE_ROOT} -DFRIEND_ALIAS=Anna=host
                 "-DEXPECT=Qel2 menus: in GameModeConf, flow OnlineGameModeConf, state OnlineLobby\n;Qel2 layer 0 pages: [^\n]*MainMenu, OnlineLobbyLoad, OnlineLobby\n;Qel2 online: login level 3 as guest, match 101 joined \\(lobby route 6\\)[^\n]*players 2: (host status [0-9]+, guest|guest status [0-9]+, host) status [^\n]*\n;Qel2 invitation: accepted Anna, match look-up joined the match of Anna\n;Qel2 inputs: [^\n]*invite Anna,;Qel2 unhandled flow labels: none\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/OnlineMenuCheck.cmake)
set_tests_properties(qel2_online_invite_by_id PROPERTIES TIMEOUT 900)
if(QEL_SANITIZE STREQUAL "thread")
  set_tests_properties(qel2_online_invite_by_id PROPERTIES DISABLED TRUE)
endif()
