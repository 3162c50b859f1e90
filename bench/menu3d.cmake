# A menu frame of the 3D resources module with a car on the turntable.
qel_bench(NAME menu3d_bench AREA race SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu3d_bench.cpp DEPS gameflow
          DEFINITIONS QEL_SAMPLE_ROOT="${QEL_SAMPLE_ROOT}")
