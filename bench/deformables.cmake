qel_bench(NAME deformables_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/deformables_bench.cpp DEPS zunutils)
