# A rally mode's stage started and ended through its configuration, on the sample game.
qel_bench(NAME modeconfigs_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/modeconfigs_bench.cpp DEPS modeconfigs
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files/")
