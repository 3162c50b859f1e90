qel_bench(NAME tables_bench AREA menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/tables_bench.cpp DEPS widget)
