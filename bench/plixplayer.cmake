qel_bench(NAME plixplayer_bench AREA menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/plixplayer_bench.cpp DEPS plixplayer)
