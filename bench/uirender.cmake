qel_bench(NAME uirender_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/uirender_bench.cpp DEPS uirender)
