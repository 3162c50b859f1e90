# Ghost recordings: reading a stored recording and building its trail on the test stage, and
# the per-step capture, seek and blend, and the ghost manager's step and frame with five ghosts.
qel_bench(NAME phantom_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/phantom_bench.cpp DEPS phantom
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
