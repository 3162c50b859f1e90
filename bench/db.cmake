qel_bench(NAME db_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/db_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/db_career_bench.cpp DEPS db)
# The career set loads from the sample's files, whatever their count of events: one short run,
# failing when it gives up without measuring. The time is not checked.
add_test(NAME db_bench_career_set COMMAND ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/db_bench --benchmark_filter=BM_CareerSetLoadAndIndex --benchmark_min_time=0.01)
set_tests_properties(db_bench_career_set PROPERTIES PASS_REGULAR_EXPRESSION "\nBM_CareerSetLoadAndIndex +[0-9.]+ ms"
                     FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
