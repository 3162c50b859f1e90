qel_bench(NAME onlinelib_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/onlinelib_bench.cpp DEPS onlinelib gameonline xmllib)
target_compile_definitions(onlinelib_bench PRIVATE QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
