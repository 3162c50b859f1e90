qel_bench(NAME gclib_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/gclib_bench.cpp DEPS gclib)
