/*
 * Holds one process-wide flow builder, null until one is set.
 */
#include "libs/gamelib/RaceFlow.h"

namespace {
RaceFlow::Builder s_builder = nullptr;
}

void RaceFlow::SetBuilder(Builder builder) { s_builder = builder; }

RaceFlow::Builder RaceFlow::GetBuilder() { return s_builder; }
