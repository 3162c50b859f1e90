// The player's own respawn: holding the respawn control long enough while slow enough asks
// the race to put the vehicle back on the road.
#pragma once
#include "libs/gamelib/PlayElement.h"

class ManualRespawn : public PlayElement {
public:
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        // How long the control must be held (seconds) and the speed (m/s) the vehicle must
        // stay below. Both 0 by default: nothing is ever slower than 0, so the default never
        // respawns.
        float PressingTime = 0.0f;
        float SpeedMax = 0.0f;
        ZUN_METADATA_DECLARE(Params);
    };
    // The race event asking for a respawn.
    static constexpr int32_t kEventRespawnRequest = 244;

    uint64_t GetClassId() const override;
    void Reset() override;
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override;
    // Whether the fast forward was used since the last reset (only the testers' mode has it).
    bool WasFastForwardUsed() const { return m_bFastForwardUsed; }

    bool RespawnPressed_PrevFrame = false;
    float RespawnPressedTime = -1.0f;

    // The testers' mode: a held control skips the vehicle along the road. Nothing in a
    // shipped installation turns it on; tests do.
    static void SetTestersMode(bool on);
    static bool IsTestersMode();

    ZUN_METADATA_DECLARE(ManualRespawn);

private:
    bool m_bRespawningNow = false;
    bool m_bFastForwardUsed = false;
    bool m_bFirstStep = true;
    bool m_bTesters = false;
};
