qel_bench(NAME graphicmodules_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/graphicmodules_bench.cpp DEPS graphicmodules)
