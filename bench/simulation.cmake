# The race's physics simulation stepping a field of sample cars, against stepping them
# directly.
qel_bench(NAME simulation_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/simulation_bench.cpp DEPS gamelib)
target_compile_definitions(simulation_bench PRIVATE QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
