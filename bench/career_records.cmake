qel_bench(NAME career_records_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/career_records_bench.cpp DEPS gamedata)
