qel_bench(NAME zunutils_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/zunutils_bench.cpp DEPS zunutils)
target_compile_definitions(zunutils_bench PRIVATE QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
