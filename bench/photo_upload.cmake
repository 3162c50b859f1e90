qel_bench(NAME photo_upload_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/photo_upload_bench.cpp DEPS savesystem)
