// Visitors that show, hide or toggle each object of a tree as a walker hands it to them
// (they answer true: descend into the children). Objects of the class that cannot be
// hidden by their flag word are parked far below the world instead.
#pragma once
#include <cstdint>

#include "platform/render/Object3d.h"

// The engine class hidden by moving it, not by its hidden bit.
inline constexpr uint32_t kClassMovedToHide = 0x0D70B9A2u;
// How far such an object is moved, and the height at or below which it counts as parked.
inline constexpr float kHideDrop = 100000.0f;
inline constexpr float kParkedBelow = -90000.0f;

bool ShowObject3d(ZUN::CObject3d* object);
bool HideObject3d(ZUN::CObject3d* object);
bool ToggleObject3dVisibility(ZUN::CObject3d* object);
