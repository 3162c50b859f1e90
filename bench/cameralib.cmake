qel_bench(NAME cameralib_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/cameralib_bench.cpp DEPS cameralib)
