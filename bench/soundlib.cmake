qel_bench(NAME soundlib_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/soundlib_bench.cpp DEPS soundlib)
