# A full field's stage: the player's car and 20 computer drivers race the sample's long
# stage to the last finish, built as the game builds a race.
qel_bench(NAME stage_race_bench AREA race SOURCES ${CMAKE_CURRENT_LIST_DIR}/stage_race_bench.cpp DEPS racesetup gamelib Engine
          DEFINITIONS QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
# The race the benchmark times ends in the state pinned here: work on the race's speed must
# leave what it computes bit for bit as it was. The time is not checked.
add_test(NAME stage_race_bench_state COMMAND ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/stage_race_bench --benchmark_filter=BM_StageWith21ComputerDrivers)
set_tests_properties(stage_race_bench_state PROPERTIES PASS_REGULAR_EXPRESSION "final state 54c8d49798abcd3f"
                     FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
