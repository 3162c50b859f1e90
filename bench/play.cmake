# The play rules: the play manager's fixed step for a full field.
qel_bench(NAME play_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/play_bench.cpp DEPS gamelib collisionlib physics Engine)
