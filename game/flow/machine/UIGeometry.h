// The screen and virtual sizes the menus lay themselves out against, and the small 2D
// vector helpers the menus and the HUD share.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

// The render size in pixels, set by the user-interface start-up (0 × 0 until then).
const ZUN::GVector2& GetUIScreenSize();
void SetUIScreenSize(const ZUN::GVector2& size);
// Every menu is authored for 1280 × 720.
const ZUN::GVector2& GetUIVirtualSize();

int32_t FloorToInt(float value);
float Vector2Length(const ZUN::GVector2& v);
ZUN::GVector2& Vector2Subtract(ZUN::GVector2& out, const ZUN::GVector2& a, const ZUN::GVector2& b);
ZUN::GVector2& ScaleVector2(ZUN::GVector2& out, const ZUN::GVector2& v, float s);
