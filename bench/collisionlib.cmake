qel_bench(NAME collisionlib_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/collisionlib_bench.cpp DEPS collisionlib)
