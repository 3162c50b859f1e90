qel_bench(NAME onlinelib_bench AREA online SOURCES ${CMAKE_CURRENT_LIST_DIR}/onlinelib_bench.cpp DEPS onlinelib gameonline xmllib
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
