# Vehicle dynamics: a wheel's force phase, step and slip update, a bump noise sample, and
# whole fields of cars on flat ground and on the sample stage, each beside a bare Bullet world
# of boxes like them on the same ground.
# The whole-car benchmarks drive the race's car of the sample on the built sample installation.
qel_bench(NAME vehicle_bench AREA physics
          SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp
                  ${PROJECT_SOURCE_DIR}/libs/collisionlib/tests/PhysicsTestSupport.cpp
          DEPS gamelib physics collisionlib iolib xmllib
          DEFINITIONS QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
