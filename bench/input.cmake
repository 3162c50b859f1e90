find_package(SDL2 REQUIRED)
qel_bench(NAME input_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/input_bench.cpp DEPS input PlatformInput SDL2::SDL2)
