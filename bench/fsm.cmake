qel_bench(NAME fsm_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/fsm_bench.cpp DEPS registration fsm)
