qel_bench(NAME text_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_bench.cpp DEPS text)
