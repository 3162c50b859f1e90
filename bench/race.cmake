# The race core: a full field's fixed step and frame update; a field of 21 sample cars
# built by the race construction, and its frame with the race's world.
qel_bench(NAME race_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_bench.cpp
          DEPS racesetup gamelib cockpitgraphics resources renderlib EngineRender Engine)
# The construction benchmarks build their races from the built sample installation.
target_compile_definitions(race_bench PRIVATE QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
