qel_bench(NAME progression_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/progression_bench.cpp DEPS progression)
