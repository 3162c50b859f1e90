# The rally overview's table: one column of rally standings per stage run, 7 stages of 21
# drivers, computed again from the stages' results on every fill; and the online
# championship's overview of 16 players over 13 races.
qel_bench(NAME standings_bench AREA menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/standings_bench.cpp DEPS menucontrollers gameflow eventcontainers gamedata
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files/")
