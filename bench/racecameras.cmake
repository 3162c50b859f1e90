qel_bench(NAME racecameras_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/racecameras_bench.cpp DEPS racecameras)
