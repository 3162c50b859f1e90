qel_bench(NAME reflection_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/reflection_bench.cpp DEPS genericlib)
