qel_bench(NAME xmllib_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/xmllib_bench.cpp DEPS text xmllib)
