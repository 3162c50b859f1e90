// Shows its timed cameras one after the other: when the current one's time is up the next
// (or a random) one follows, with a cut, and the manager is asked to follow another car.
#pragma once
#include <cstdint>

#include "libs/cameralib/core/CameraSet.h"

namespace cameralib {

class CXR_TimedCameraSet : public CXR_CameraSet {
public:
    struct SXR_Params : CXR_CameraSet::SXR_Params {
        const uint64_t* GetClassId() const override;
        bool m_bStartWithRandomCamera = true;
        bool m_bRadomizeSequence = true;
        // Kept with the record; the set does not read it.
        bool m_bRepeat = true;
        bool m_bHumanTargetFirst = true;
        bool m_bRandomTargetThen = true;
        bool m_bRealTime = true;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    CXR_TimedCameraSet();
    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;
    float GetCameraTime() const { return m_fCameraTime; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }
    void TimeUp(CameraContext& context);

    uint32_t m_seed = 0;
    float m_fCameraTime = 0.0f;
};

// The engine's counter in microseconds.
uint64_t ClockMicroseconds();
// The clock in microseconds, its two words folded by exclusive or.
void SeedFromClock(uint32_t& seed);
// An index below n drawn from the seed.
int RandomIndex(uint32_t& seed, int n);

} // namespace cameralib
