qel_bench(NAME damage_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/damage_bench.cpp DEPS components)
