qel_bench(NAME pages_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/pages_bench.cpp DEPS registration widget plixplayer)
