# Vehicle dynamics: a wheel's force phase, step and slip update, and a bump noise sample.
qel_bench(NAME vehicle_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp DEPS physics)
