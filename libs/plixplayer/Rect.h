// A float rectangle of the movie UI: left, top, right, bottom in stage units.
#pragma once

struct CXR_ZRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool IsEmpty() const { return Width() == 0 && Height() == 0; }
};
