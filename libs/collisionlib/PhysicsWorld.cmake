# The material physics file comes through the metadata XML loader.
target_link_libraries(collisionlib PUBLIC xmllib)

# The ragdoll file loader, fed arbitrary bytes; its seed (a ragdoll written by Bullet's own
# serializer) replays as a test.
qel_fuzz(NAME ragdoll_loader SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/RagdollLoaderFuzz.cpp
         CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/bullet DEPS collisionlib)
