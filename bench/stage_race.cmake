# A full field's stage: the player's car and 20 computer drivers race the sample's long
# stage to the last finish, built as the game builds a race.
qel_bench(NAME stage_race_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/stage_race_bench.cpp DEPS racesetup gamelib Engine)
target_compile_definitions(stage_race_bench PRIVATE QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
