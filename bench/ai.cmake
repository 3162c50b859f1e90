# The computer drivers: the AI manager's step for a field of 20 and one line's speed profile.
qel_bench(NAME ai_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ai_bench.cpp DEPS gamelib collisionlib physics Engine)
