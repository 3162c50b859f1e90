# Track files come through the file layer, the materials files through the XML library.
target_link_libraries(collisionlib PUBLIC iolib xmllib)
# Follower states travel on the network's bit streams.
target_link_libraries(collisionlib PUBLIC network)
# The track surface's fuzz targets (their seed corpora replay as tests) and the sample
# stage the tests drive on.
qel_fuzz(NAME adj_loader SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz/AdjFuzz.cpp
         CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/adj DEPS collisionlib)
qel_fuzz(NAME spline_loader SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz/SplineFuzz.cpp
         CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/buf DEPS collisionlib)
qel_fuzz(NAME heightmap_loader SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz/HeightmapFuzz.cpp
         CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/heightmap DEPS collisionlib)
# The height-map builder's ground description (adjtool heightmap).
qel_fuzz(NAME heightmap_text SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz/HeightmapTextFuzz.cpp
         CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/heightmap_text DEPS collisionlib)
target_compile_definitions(collisionlib_tests PRIVATE QEL_SAMPLE_DIR="${PROJECT_SOURCE_DIR}/sample")
# The track builder's centre-line text (trackgen).
qel_fuzz(NAME track_centre_line SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz/TrackCentreLineFuzz.cpp
         CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/track DEPS collisionlib)
