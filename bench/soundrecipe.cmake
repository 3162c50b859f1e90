qel_bench(NAME soundrecipe_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/soundrecipe_bench.cpp DEPS soundrecipe)
