// The race's replay as the replay page drives it: play and pause, playing backwards or
// forwards at a chosen speed, jumps of whole seconds, the replay cameras and where the
// playback stands. The race controller publishes the module it holds while it holds it, so
// that the pages, below the game flow, reach it.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"
#include "libs/genericlib/ObjectId.h"

namespace Input {
class InputItemContainer;
}

class IReplayModule : public IModule {
public:
    static constexpr ZUN::TypeDescriptor kType{"IReplayModule", &IModule::kType};

    virtual void Play() = 0;
    virtual void Pause() = 0;
    // x: the speed control's travel, 0 to 1 (half is the normal speed).
    virtual void PlayBackward(float x) = 0;
    virtual void PlayForward(float x) = 0;
    virtual void SkipBackward(uint32_t seconds) = 0;
    virtual void SkipForward(uint32_t seconds) = 0;
    virtual bool IsPlaying() const = 0;
    // Where the playback stands and the replay's last frame.
    virtual uint32_t GetPosition() const = 0;
    virtual uint32_t GetLength() const = 0;
    // The replay's race clock has started (the count-down is behind it).
    virtual bool IsTimingStarted() const = 0;
    // The replay cameras move on to their next camera; the name of the one shown (the
    // empty id without cameras).
    virtual void NextCamera() = 0;
    virtual ZUN::CObjectId GetCurrentCameraName() const = 0;
    // The replay page's input items; null when they did not load.
    virtual Input::InputItemContainer* GetInputActions() const = 0;

    // The module of the running race controller; null outside a race or online.
    static IReplayModule* GetCurrent();
    // Replaces the published module (null: none).
    static void Publish(IReplayModule* module);
    // Clears the publication when it still names this module.
    static void Withdraw(IReplayModule* module);
};
