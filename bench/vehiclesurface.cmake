qel_bench(NAME vehiclesurface_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehiclesurface_bench.cpp DEPS vehiclegraphics)
