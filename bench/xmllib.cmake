qel_bench(NAME xmllib_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/xmllib_bench.cpp DEPS text xmllib)
