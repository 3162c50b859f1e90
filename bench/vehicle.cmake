# Vehicle dynamics: a bump noise sample under a tyre, each step of each wheel.
qel_bench(NAME vehicle_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp DEPS physics)
