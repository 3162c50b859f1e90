qel_bench(NAME remote_file_cache_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/remote_file_cache_bench.cpp DEPS network)
