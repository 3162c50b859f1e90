qel_bench(NAME db_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/db_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/db_career_bench.cpp DEPS db)
