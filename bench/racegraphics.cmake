qel_bench(NAME racegraphics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/racegraphics_bench.cpp DEPS racegraphics)
