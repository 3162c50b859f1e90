# The vehicle's whole state: full and compact write plus read of the sample car (a replay
# or a peer does one per car and frame).
qel_bench(NAME vehicle_state_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/vehicle_state_bench.cpp
                                          ${PROJECT_SOURCE_DIR}/libs/physics/tests/TestVehicleSetUp.cpp DEPS physics xmllib
          DEFINITIONS QEL_SAMPLE_FILES="${CMAKE_SOURCE_DIR}/sample/installation/files" QEL_PHYSICS_TEST_CAR="${PROJECT_SOURCE_DIR}/libs/physics/tests/data/TestCar.xml")
