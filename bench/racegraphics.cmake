qel_bench(NAME racegraphics_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/racegraphics_bench.cpp DEPS racegraphics graphicmodules
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
