# The computer drivers: the AI manager's step for a field of 20 and one line's speed profile.
# The field racing in the Bullet world reads the sample car from the built installation.
qel_bench(NAME ai_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/ai_bench.cpp DEPS gamelib collisionlib physics Engine xmllib iolib
          DEFINITIONS QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
