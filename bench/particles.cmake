# The race's particle affectors over 10,000 particles and one skid-trail segment.
qel_bench(NAME particles_bench AREA graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/particles_bench.cpp DEPS racegraphics)
