qel_bench(NAME uirender_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/uirender_bench.cpp DEPS uirender)
