qel_bench(NAME racinghud_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/racinghud_bench.cpp DEPS widget plixplayer uipage xmllib iolib)
