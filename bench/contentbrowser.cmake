qel_bench(NAME contentbrowser_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/contentbrowser_bench.cpp DEPS contentbrowser)
