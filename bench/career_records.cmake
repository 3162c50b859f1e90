qel_bench(NAME career_records_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/career_records_bench.cpp DEPS gamedata)
