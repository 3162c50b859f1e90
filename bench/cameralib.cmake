qel_bench(NAME cameralib_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/cameralib_bench.cpp DEPS cameralib)
