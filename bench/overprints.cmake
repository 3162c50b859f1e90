qel_bench(NAME overprints_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/overprints_bench.cpp DEPS overprints)
