qel_bench(NAME menubars_bench AREA menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/menubars_bench.cpp DEPS widget contentbrowser)
