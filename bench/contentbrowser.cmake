qel_bench(NAME contentbrowser_bench AREA menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/contentbrowser_bench.cpp DEPS contentbrowser)
