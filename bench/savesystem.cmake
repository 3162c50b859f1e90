qel_bench(NAME savesystem_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/savesystem_bench.cpp DEPS savesystem)
