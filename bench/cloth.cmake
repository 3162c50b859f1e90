qel_bench(NAME cloth_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/cloth_bench.cpp DEPS animators)
