qel_bench(NAME widget_bench AREA menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/widget_bench.cpp DEPS widget)
