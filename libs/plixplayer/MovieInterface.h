// The plain binding: no per-frame call, no draw hook. Widgets, tables and the views' layout
// anchors build on it.
#pragma once
#include "libs/plixplayer/CallbackInterface.h"

class CXR_ZMovieInterface : public CXR_ZCallbackInterface {
public:
    using CXR_ZCallbackInterface::CXR_ZCallbackInterface;
    void Update(float dt) override {}
    uint8_t NeedsUpdate() override { return 0; }
    CXR_ZDrawInterface* GetDrawInterface() override { return nullptr; }
};
