qel_bench(NAME resources_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/resources_bench.cpp DEPS resources)
