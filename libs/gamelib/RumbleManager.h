// One vehicle's pad rumble: up to three running effects per controller row, each a named
// curve set of the rumble effect table played at an intensity for a duration (fading out
// linearly) or endlessly, plus direct values set for one update; each update mixes them
// into the row's motor values and sends them to the pad.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace ZUN {
class CInputManager;
}

class CRumbleManager {
public:
    static constexpr int kRows = 16;
    static constexpr int kSlots = 3;

    struct Slot {
        float phase = 0.0f;
        float remaining = 0.0f; // s
        float reciprocal = 0.0f;
        float intensity = 0.0f;
        bool active = false;
        ZUN::CObjectId id;
    };

    // Sized to the effect table's motor count at this time.
    CRumbleManager();
    virtual const uint64_t* GetClassId() const;
    virtual ~CRumbleManager();
    CRumbleManager(const CRumbleManager&) = delete;
    CRumbleManager& operator=(const CRumbleManager&) = delete;

    // Starts an effect on the row's first free slot: nothing for the empty name's id, a row
    // outside 0-15 or switched off, the manager switched off, an effect the table lacks, a
    // duration of 0 or no free slot. A negative duration plays endlessly. True when started.
    bool Play(int row, const ZUN::CObjectId& id, float intensity, float duration);
    bool AddEffect(const ZUN::CObjectId& id, int row, float intensity, float duration)
    {
        return Play(row, id, intensity, duration);
    }
    // The curve's value at x in [0, 1] by linear interpolation over all its values; the one
    // value of a one-value curve; 0 for a curve without values.
    static float lineval(float x, const float* values, size_t count);
    // For each channel i of the effect, the row's direct value i becomes the channel's first
    // sample times the factor.
    void SetDirectValues(int row, const ZUN::CObjectId& id, float factor);
    // Mixes the row's running effects and direct values (the direct values are used up) and
    // sends them for dt; zeros while paused. Nothing while the table is not loaded.
    void UpdateMotors(ZUN::CInputManager* input, int row, float dt);

    void SetRowEnabled(int row, bool enabled);
    void SetActive(bool active) { m_bActive = active; }
    const Slot& GetSlot(int row, int slot) const { return m_slots[row][slot]; }
    size_t GetMotorCount() const { return m_motors.Count(); }
    const float* GetMotorValues() const { return m_motors.Data(); }
    const float* GetDirectValues(int row) const { return m_direct[row].Data(); }

    bool m_bRumbleEffectsPaused = false;
    ZUN_METADATA_DECLARE(CRumbleManager);

private:
    static bool ValidRow(int row) { return row >= 0 && row < kRows; }

    Slot m_slots[kRows][kSlots];
    ZUN::CGrowableArray<float> m_direct[kRows];
    uint8_t m_enabled[kRows];
    bool m_bActive = true;
    ZUN::CGrowableArray<float> m_motors;
};
