// A button: down while its action's value is above "Thereshold"; one press when it goes
// down, auto-repeats while held, one release when it comes up.
#pragma once
#include "game/input/EventInputItem.h"
#include "libs/genericlib/ObjectId.h"

namespace Input {

class ImpulsiveInputItem : public EventInputItem {
public:
    enum RepetitionState : int32_t { kIdle = 0, kFirstPress = 1, kRepeating = 2 };

    const uint64_t* GetClassId() const override;
    void Process(InputProcessContext* context) override;

    RepetitionState GetRepetitionState() const { return m_eState; }
    float GetRepetitionTimer() const { return m_fTimer; }
    bool WasDown() const { return m_bWasDown; }

    ZUN::CObjectId CommandName;
    int32_t Thereshold = 64;
    bool EnableRepetition = true;
    float FirstRepetitionDelay = 0.5f;
    float NthRepetitionDelay = 0.1f;

    ZUN_METADATA_DECLARE(ImpulsiveInputItem);

private:
    bool m_bWasDown = false;
    // Counts down in 32-bit floats: with 0.1 s frames the first repeat comes at 0.6 s,
    // because 0.5 - 5 x 0.1 leaves a tiny positive rest.
    float m_fTimer = 0.0f;
    RepetitionState m_eState = kIdle;
};

} // namespace Input
