# The online race's per-step network work: a phantom packet written, read and merged into a
# phantom's slot, and the local car's five samples taken and written; a frame of whole-vehicle
# synchronisation in a race of sixteen.
qel_bench(NAME online_race_bench AREA physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/online_race_bench.cpp DEPS gamelib physics)
