qel_bench(NAME opponents_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/opponents_bench.cpp DEPS gamedata)
