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
