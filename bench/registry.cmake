qel_bench(NAME registry_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry_bench.cpp DEPS genericlib)
