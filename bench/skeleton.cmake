qel_bench(NAME skeleton_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/skeleton_bench.cpp DEPS animators)
