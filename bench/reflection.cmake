qel_bench(NAME reflection_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/reflection_bench.cpp DEPS genericlib)
