# A highlight on the stage page: the stage's records and statistics, every stage's
# description, the statistics record and the page's information panel read again, over the
# player's statistics of 20 categories.
qel_bench(NAME stagepage_bench AREA menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/stagepage_bench.cpp DEPS menucontrollers menuviews widget gamedata gameflow
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files/")
