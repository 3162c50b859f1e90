qel_bench(NAME pages_bench AREA menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/pages_bench.cpp DEPS registration widget plixplayer)
