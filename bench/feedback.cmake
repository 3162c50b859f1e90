qel_bench(NAME feedback_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/feedback_bench.cpp DEPS feedback gamelib)
