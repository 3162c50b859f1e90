# The race controller's frame: over a scripted race recording into small rings, and over the
# sample car in the Bullet world with the installation's replay settings.
qel_bench(NAME race_stepping_bench AREA race
          SOURCES ${CMAKE_CURRENT_LIST_DIR}/race_stepping_bench.cpp
                  ${PROJECT_SOURCE_DIR}/libs/collisionlib/tests/PhysicsTestSupport.cpp
          DEPS gameflow
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files")
