# Vehicle dynamics: a wheel's force phase, step and slip update, and a bump noise sample.
qel_bench(NAME vehicle_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp DEPS physics)
# The whole-car benchmarks read the sample car's tuning from the sample installation.
target_compile_definitions(vehicle_bench PRIVATE QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
