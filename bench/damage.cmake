qel_bench(NAME damage_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/damage_bench.cpp DEPS components)
