qel_bench(NAME renderlib_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderlib_bench.cpp DEPS renderlib)
