// The party (hot-seat) rally mode's configuration: a damage record for each of the four
// players, whose turn it is read from the stage in progress, the HUD in hot-seat mode, and
// a ghost buffer for each player. Published as "Save.RallyPartyConfig".
#pragma once
#include "game/gamedata/config/modes/BaseRallyConfig.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"

namespace GameData {

class RallyPartyConfig : public BaseRallyConfig {
public:
    static constexpr uint64_t kStructId = 2;
    static constexpr size_t kSafeBufferSize = 5120;
    static constexpr int32_t kPlayers = 4;
    static constexpr float kPhantomSeconds = 480.0f;
    static constexpr const char* kSaveName = "Save.RallyPartyConfig";

    RallyPartyConfig();
    ~RallyPartyConfig() override;

    uint64_t GetStructId() const override { return kStructId; }
    // The current player's record; null without a stage in progress.
    VehicleDamages* GetCurrentVehicleDamages() override;
    // The base's HUD, in hot-seat mode.
    void UpdateOverprintConfig() override;
    void ClearHotSeatPhantoms();

    const uint8_t* GetSafeBuffer() const { return m_SafeBuffer; }
    PhantomDataSlots& GetHotSeatPhantoms() { return m_HotSeatPhantoms; }
    // Whether each ghost buffer holds a run.
    uint8_t* GetHotSeatPhantomsUsed() { return m_abHotSeatPhantomsUsed; }

    ZUN_METADATA_DECLARE(RallyPartyConfig);

private:
    uint8_t m_SafeBuffer[kSafeBufferSize] = {};
    PhantomDataSlots m_HotSeatPhantoms{kPlayers};
    uint8_t m_abHotSeatPhantomsUsed[kPlayers] = {};
};

} // namespace GameData
