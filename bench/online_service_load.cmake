qel_bench(NAME online_service_load_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/online_service_load_bench.cpp
          DEPS onlineservice onlinekit)
# The TLS figures use the build's test certificates (platform/onlinekit).
add_dependencies(online_service_load_bench online_test_certificates)
target_compile_definitions(online_service_load_bench PRIVATE QEL_TEST_CERTIFICATES="${QEL_TEST_CERTIFICATES}")
