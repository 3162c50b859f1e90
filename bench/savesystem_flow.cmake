qel_bench(NAME savesystem_flow_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/savesystem_flow_bench.cpp DEPS savesystem dialogs)
