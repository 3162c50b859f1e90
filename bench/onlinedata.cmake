qel_bench(NAME onlinedata_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/onlinedata_bench.cpp DEPS gamedata)
