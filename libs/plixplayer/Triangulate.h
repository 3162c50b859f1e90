// Ear clipping of a shape's fill outline into a triangle list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

// Appends the index triples of the triangles found. False for fewer than three points, or
// when no ear is left to clip (a self-intersecting outline): the triangles found so far stay.
bool CXR_ZTriangulate(const ZUN::GVector2* points, size_t count, std::vector<uint16_t>* indices);
