qel_bench(NAME savesystem_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/savesystem_bench.cpp DEPS savesystem)
