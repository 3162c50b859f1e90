qel_bench(NAME plixplayer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/plixplayer_bench.cpp DEPS plixplayer)
