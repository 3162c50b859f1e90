qel_bench(NAME trackobjects_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/trackobjects_bench.cpp
          ${PROJECT_SOURCE_DIR}/libs/collisionlib/tests/PhysicsTestSupport.cpp DEPS trackobjects)
