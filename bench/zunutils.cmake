qel_bench(NAME zunutils_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/zunutils_bench.cpp DEPS zunutils
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
# The wheel shadows read the test car's parameters wherever the program runs from (the tests
# run in the build folder): one short run, failing when it gives up without measuring.
add_test(NAME zunutils_bench_wheel_occlusion COMMAND ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/zunutils_bench --benchmark_min_time=0.01)
set_tests_properties(zunutils_bench_wheel_occlusion PROPERTIES PASS_REGULAR_EXPRESSION "\nBM_WheelOcclusionFrame +[0-9.]+ [nu]s"
                     FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
