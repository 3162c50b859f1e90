# The end of a rally simulated once every player has retired, and the live standings tree
# of a championship taking a race result, on the sample game.
qel_bench(NAME eventcontainers_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/eventcontainers_bench.cpp DEPS eventcontainers
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files/")
