# The physics world: step cost with a few and with many bodies on a large track, ray cost,
# and how much of the physics pool Bullet uses.
qel_bench(NAME physics_bench AREA physics
          SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp
                  ${PROJECT_SOURCE_DIR}/libs/collisionlib/tests/PhysicsTestSupport.cpp
          DEPS collisionlib)
