# The race core: a full field's fixed step and frame update.
qel_bench(NAME race_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_bench.cpp DEPS gamelib)
