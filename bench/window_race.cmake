# The sample's single stage in the game's window on a virtual X server (Mesa's software
# rasteriser): race frames a second, draw calls and triangles of a race frame. Without Xvfb
# the benchmark says so and skips.
find_program(QEL_BENCH_XVFB Xvfb)
qel_bench(NAME window_race_bench AREA race SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_race_bench.cpp
          DEFINITIONS QEL2_PROGRAM="$<TARGET_FILE:Qel2>" QEL2_SAMPLE="${QEL_SAMPLE_ROOT}" QEL_XVFB="$<$<BOOL:${QEL_BENCH_XVFB}>:${QEL_BENCH_XVFB}>"
          NEEDS Qel2 sample_installation)
