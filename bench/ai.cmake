# The computer drivers: the AI manager's step for a field of 20 and one line's speed profile.
qel_bench(NAME ai_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ai_bench.cpp DEPS gamelib collisionlib physics Engine)
# The field racing in the Bullet world reads the sample car from the built installation.
target_compile_definitions(ai_bench PRIVATE QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
target_link_libraries(ai_bench PRIVATE xmllib iolib)
