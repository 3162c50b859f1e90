# A view's read of a custom calendar's stage choice by path, as the calendar page reads it.
qel_bench(NAME dataviews_bench AREA gamedata SOURCES ${CMAKE_CURRENT_LIST_DIR}/dataviews_bench.cpp DEPS dataviews)
