# The TLS figures use the build's test certificates (platform/onlinekit).
qel_bench(NAME online_service_load_bench AREA online SOURCES ${CMAKE_CURRENT_LIST_DIR}/online_service_load_bench.cpp
          DEPS onlineservice onlinekit
          DEFINITIONS QEL_TEST_CERTIFICATES="${QEL_TEST_CERTIFICATES}"
          NEEDS online_test_certificates)
