# The game program's idle frame on the sample installation.
qel_bench(NAME gameflow_bench AREA race SOURCES ${CMAKE_CURRENT_LIST_DIR}/gameflow_bench.cpp DEPS gameflow
          DEFINITIONS QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
