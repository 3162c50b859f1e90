qel_bench(NAME online_service_load_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/online_service_load_bench.cpp
          DEPS onlineservice onlinekit)
