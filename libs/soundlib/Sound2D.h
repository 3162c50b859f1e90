// A sound heard the same everywhere (menus, the co-driver, the cockpit's own sounds).
#pragma once
#include "libs/soundlib/Sound.h"

class CXR_Sound2D : public CXR_Sound {
public:
    CXR_Sound2D();
    ~CXR_Sound2D() override;
    void Update(uint32_t elapsedMs, bool force) override;
    bool WasPlaying() const { return wasPlaying; }

private:
    bool wasPlaying = false;
};
