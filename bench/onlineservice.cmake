qel_bench(NAME onlineservice_bench AREA online SOURCES ${CMAKE_CURRENT_LIST_DIR}/onlineservice_bench.cpp DEPS onlineservice)
