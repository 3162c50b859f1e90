# The replay mode's main recording of a full field of sample cars beside their fixed step.
qel_bench(NAME race_recording_bench AREA race
          SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_recording_bench.cpp
                  ${PROJECT_SOURCE_DIR}/libs/collisionlib/tests/PhysicsTestSupport.cpp
          DEPS race
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
