qel_bench(NAME progression_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/progression_bench.cpp DEPS progression)
