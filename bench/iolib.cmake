qel_bench(NAME iolib_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/iolib_bench.cpp DEPS iolib)
