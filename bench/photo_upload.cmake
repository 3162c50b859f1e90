qel_bench(NAME photo_upload_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/photo_upload_bench.cpp DEPS savesystem)
