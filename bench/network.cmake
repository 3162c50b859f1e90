qel_bench(NAME network_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/network_bench.cpp DEPS network)
