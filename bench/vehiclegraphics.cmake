qel_bench(NAME vehiclegraphics_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehiclegraphics_bench.cpp DEPS vehiclegraphics)
