// The D-BOX seat's component: at each race start, while the seat's kit is open, the local
// player's car gets a fresh data provider that sends the seat the car's telemetry.
#pragma once
#include "game/components/MotionFeedbackComponent.h"
#include "libs/genericlib/OwnedPtr.h"

namespace DBoxMotion {

class DataProvider;

class DBoxMotionComponent : public MotionFeedbackComponent {
public:
    DBoxMotionComponent() = default;
    // Destroys the provider (the seat stops).
    ~DBoxMotionComponent() override;

    // The hash of "DBoxMotionComponent".
    const uint64_t* GetClassId() const override;
    // Nothing without an open kit, or for a car that is not the local player's or has no
    // physics; otherwise the previous provider goes and a new one follows the car and the race.
    void InitForRace(CAbsRace* race) override;

    DataProvider* GetDataProvider() const { return m_pDataProvider.Get(); }

    bool dummyProperty = false; // stored only

    ZUN_METADATA_DECLARE(DBoxMotionComponent);

private:
    ZUN::OwnedPtr<DataProvider> m_pDataProvider;
};

} // namespace DBoxMotion
