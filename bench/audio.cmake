qel_bench(NAME audio_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp DEPS audio PlatformAudio)
