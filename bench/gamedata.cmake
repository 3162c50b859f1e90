qel_bench(NAME gamedata_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/gamedata_bench.cpp DEPS gamedata)
