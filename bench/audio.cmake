qel_bench(NAME audio_bench AREA base SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp DEPS audio PlatformAudio)
