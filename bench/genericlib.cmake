qel_bench(NAME genericlib_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/genericlib_bench.cpp DEPS genericlib)
