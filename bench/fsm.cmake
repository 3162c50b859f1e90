qel_bench(NAME fsm_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/fsm_bench.cpp DEPS registration fsm)
