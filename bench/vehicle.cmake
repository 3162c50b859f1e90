# Vehicle dynamics: a wheel's force phase, step and slip update, a bump noise sample, and
# whole fields of cars on flat ground and on the sample stage, each beside a bare Bullet world
# of boxes like them on the same ground.
qel_bench(NAME vehicle_bench
          SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp
                  ${PROJECT_SOURCE_DIR}/libs/collisionlib/tests/PhysicsTestSupport.cpp
          DEPS gamelib physics collisionlib iolib xmllib)
# The whole-car benchmarks drive the race's car of the sample on the built sample installation.
target_compile_definitions(vehicle_bench PRIVATE QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
