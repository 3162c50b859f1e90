qel_bench(NAME racegraphics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/racegraphics_bench.cpp DEPS racegraphics graphicmodules)
target_compile_definitions(racegraphics_bench PRIVATE QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
