# The leaderboard tables' model: a table of six rows scrolled down a thousand-row
# leaderboard, each row's rank and name asked as the table asks them.
qel_bench(NAME online_stats_bench AREA online SOURCES ${CMAKE_CURRENT_LIST_DIR}/online_stats_bench.cpp DEPS gameonline onlinelib network)
