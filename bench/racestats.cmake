# The race observer's frame over the sample race, and the hall of fame summed over a full
# statistics half.
qel_bench(NAME racestats_bench AREA gamedata
          SOURCES ${CMAKE_CURRENT_LIST_DIR}/racestats_bench.cpp
                  ${PROJECT_SOURCE_DIR}/libs/collisionlib/tests/PhysicsTestSupport.cpp
          DEPS racestats
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
