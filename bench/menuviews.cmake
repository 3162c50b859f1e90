qel_bench(NAME menuviews_bench AREA menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/menuviews_bench.cpp DEPS menuviews widget)
