# The sector times page refilled while the stage is raced: five sector tables and the full
# list for sixteen participants, from the race's rows.
qel_bench(NAME online_sectors_bench AREA online SOURCES ${CMAKE_CURRENT_LIST_DIR}/online_sectors_bench.cpp DEPS gameonline)
