# The game program's idle frame on the sample installation.
qel_bench(NAME gameflow_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/gameflow_bench.cpp DEPS gameflow)
target_compile_definitions(gameflow_bench PRIVATE QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
