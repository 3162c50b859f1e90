qel_bench(NAME onlineservice_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/onlineservice_bench.cpp DEPS onlineservice)
