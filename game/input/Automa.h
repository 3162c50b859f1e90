// A timed input sequence: an ordered series of button presses and releases, each within a
// maximum delay of the previous one. Bike tricks derive from it and award or cancel the
// trick in OnCompleted and OnFailed.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace Input {

// A button event as a sequence container produces it.
struct AutomaInputEvent {
    ZUN::CObjectId m_oActionId;
    int32_t m_iType = 0; // 0 down, 1 up
    float m_fTime = 0.0f; // the container's clock
};

class Automa {
public:
    // Step 0xFFFFFFFF: the sequence failed (finished, as the step compares unsigned).
    static constexpr uint32_t kFailedStep = 0xFFFFFFFFu;

    struct InputEvent {
        enum Type : int32_t { Down = 0, Up = 1, DownUp = 2 };
        ZUN::CObjectId CommandName;
        Type eType = Down;
        float MaxDelay = 0.0f; // seconds since the previous step's event
        ZUN_METADATA_DECLARE(InputEvent);
    };

    Automa();
    Automa(const Automa&) = default;
    Automa& operator=(const Automa&) = default;
    virtual ~Automa() = default;

    virtual const uint64_t* GetClassId() const;
    virtual void OnCompleted() {}
    virtual void OnFailed() {}

    void Reset();
    bool IsFinished() const { return m_uiCurrentStep >= InputEvents.Count(); }
    bool IsFailed() const { return IsFinished() && m_bFailed; }
    bool IsCompleted() const { return IsFinished() && !m_bFailed; }
    uint32_t GetCurrentStep() const { return m_uiCurrentStep; }
    float GetLastEventTime() const { return m_fLastEventTime; }

    // Fails a started sequence whose current step waited too long.
    void CheckTimeout(float now);
    // Matches the frame's events against the awaited steps.
    void Feed(const ZUN::CGrowableArray<AutomaInputEvent>& events);

    uint64_t GetClassIdValue() const { return *GetClassId(); }

    ZUN::CObjectId Name;
    ZUN::CGrowableArray<InputEvent> InputEvents;

    ZUN_METADATA_DECLARE(Automa);

private:
    void Fail();

    uint32_t m_uiCurrentStep = 0;
    float m_fLastEventTime = -999999.0f;
    bool m_bFailed = false;
};

} // namespace Input
