# The race's physics simulation stepping a field of sample cars, against stepping them
# directly.
qel_bench(NAME simulation_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/simulation_bench.cpp DEPS gamelib
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
