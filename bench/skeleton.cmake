qel_bench(NAME skeleton_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/skeleton_bench.cpp DEPS animators)
