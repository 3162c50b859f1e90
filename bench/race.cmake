# The race core: a full field's fixed step and frame update; a field of 21 sample cars
# built by the race construction, and its frame with the race's world.
# The construction benchmarks build their races from the built sample installation.
qel_bench(NAME race_bench AREA race SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_bench.cpp
          DEPS racesetup gamelib cockpitgraphics resources renderlib EngineRender Engine
          DEFINITIONS QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
# The construction benchmarks build their races and time them: one short run of each, failing
# when one gives up without measuring. The times are not checked.
foreach(_case "BM_BuildRaceOf21Cars +[0-9.]+ ms" "BM_BuildRaceOf21CarsAsResources +[0-9.]+ ms"
              "BM_RaceFrameWithItsWorld +[0-9.]+ ns")
  string(REGEX MATCH "^[A-Za-z0-9_]+" _bm "${_case}")
  add_test(NAME race_bench_${_bm} COMMAND ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/race_bench --benchmark_filter=^${_bm}$ --benchmark_min_time=0.01)
  set_tests_properties(race_bench_${_bm} PROPERTIES PASS_REGULAR_EXPRESSION "\n${_case}"
                       FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
endforeach()
