# The replay core: recording steps of a controller and run-length recording.
qel_bench(NAME replay_bench AREA race SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay_bench.cpp DEPS race)
