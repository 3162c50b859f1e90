# The lobby's players list: one frame of its table, sixteen rows of five texts and five
# pictures each, read through the row order as the table reads them.
qel_bench(NAME online_lobby_bench AREA online SOURCES ${CMAKE_CURRENT_LIST_DIR}/online_lobby_bench.cpp DEPS gameonline onlinelib network)
