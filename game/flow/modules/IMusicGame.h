// The music of the menus and modes as its callers ask for it: a page starts or stops a
// track through the owner's module.
#pragma once
#include <cstdint>

#include "game/flow/machine/MacroController.h"

class IMusicGame : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIMusicGameTypeDescriptor;
    // Switches the music to track t (-1: nothing happens).
    virtual void PlayTrack(int32_t track) = 0;
    // Switches the music off; the track playing becomes the one to resume.
    virtual void Stop() = 0;
    // Plays the track played before again.
    virtual void Resume() = 0;
};
