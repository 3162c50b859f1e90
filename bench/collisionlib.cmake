# The track surface: the terrain follower's step and long walk, and the curve follower's step.
qel_bench(NAME collisionlib_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/collisionlib_bench.cpp DEPS collisionlib)
