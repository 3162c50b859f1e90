qel_bench(NAME resources_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources_bench.cpp DEPS resources)
