# The sample's cars, stages and scenery that reach the pieces the libraries hold for them, each
# run in the game's own program on the sample installation.

# The S2, the sample's turbo car (the committed career turbo car script): bought in the
# career's shop, chosen on the pre-race page's car page and raced on the Ardena cup rally's
# first stage by the keyboard. Its turbo charger gives the engine more than the throttle's own
# (up to 110 % at the turbine's top speed), its anti-lag holds the exhaust up while the
# throttle is off and flames (pops) above 3000 rpm, the engine's anti-lag bangs and the
# turbine's whistles and dump valve play through the sound library.
add_test(NAME qel2_reached_turbo_car
         COMMAND ${CMAKE_COMMAND} -DQEL2=$<TARGET_FILE:Qel2> -DROOT=${QEL_SAMPLE_ROOT} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/reachedturbocar
                 -DSCRIPT=${QEL2_MENU_SCRIPTS}/career_turbo_car.txt -DANSWER=YES,Ok -DRACE=ON
                 "-DEXPECT=Qel2 race player car: Ardena S2\n;Qel2 menus: in Race, flow CareerRally, state EndRace\n;Qel2 race sound: [^\n]*voices played [^\n]*Antilag[12][^\n]*Spool[^\n]*Whine\n;Qel2 turbo: race 1: turbo boost 1[.]0[1-9], turbine [5-9][0-9] % of 150000 rpm, anti-lag [1-9][0-9]* frames, anti-lag pops [1-9][0-9]*, turbine heard Spool, Valve, Whine\n;Qel2 missing texts: none\n"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/MenuScriptCheck.cmake)
