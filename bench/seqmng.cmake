qel_bench(NAME seqmng_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/seqmng_bench.cpp DEPS gamelib xmllib)
