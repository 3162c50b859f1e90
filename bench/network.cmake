qel_bench(NAME network_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_bench.cpp DEPS network)
