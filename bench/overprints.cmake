qel_bench(NAME overprints_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/overprints_bench.cpp DEPS overprints)
