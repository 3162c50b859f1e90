// A bike trick: a timed sequence of trick-button presses and releases with its points and
// the length of the animation that performs it. A completed sequence offers itself to its
// container, which picks the trick the rider performs.
#pragma once
#include <cstdint>

#include "game/input/Automa.h"
#include "libs/genericlib/Metadata.h"
#include "libs/text/TextEntry.h"

class TrickContainer;

class Trick : public Input::Automa {
public:
    const uint64_t* GetClassId() const override;
    // Counts the completion, then offers the trick to its container.
    void OnCompleted() override;

    void SetOwner(TrickContainer* owner) { m_pOwner = owner; }
    TrickContainer* GetOwner() const { return m_pOwner; }

    int32_t VisualDifficulty = 0;
    int32_t DifficultyPoints = 0;
    int32_t PerformancePoints = 0;
    int32_t VarietyPoints = 0;
    int32_t AudienceInvolvmentPoints = 0;
    // Completions since the file was loaded, including those another trick beat.
    int32_t RepetionCount = 0;
    float AnimationLength = 1.0f; // seconds the rider is busy performing it
    int32_t EFXAnimationIndex = 0;
    TextLib::TextEntry LocalizedName;

    ZUN_METADATA_DECLARE(Trick);

private:
    TrickContainer* m_pOwner = nullptr;
};
