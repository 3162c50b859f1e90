qel_bench(NAME soundrecipe_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/soundrecipe_bench.cpp DEPS soundrecipe)
