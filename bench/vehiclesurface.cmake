qel_bench(NAME vehiclesurface_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehiclesurface_bench.cpp DEPS vehiclegraphics)
