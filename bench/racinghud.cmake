qel_bench(NAME racinghud_bench AREA menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/racinghud_bench.cpp DEPS widget plixplayer uipage xmllib iolib)
