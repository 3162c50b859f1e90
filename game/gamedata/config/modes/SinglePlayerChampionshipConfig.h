// The single-player championship mode's configuration: one damage record, and the reserved space
// saved with it. Published as "Save.SinglePlayerChampionshipConfig" for the save system.
#pragma once
#include "game/gamedata/config/modes/BaseChampionshipConfig.h"

namespace GameData {

class SinglePlayerChampionshipConfig : public BaseChampionshipConfig {
public:
    static constexpr uint64_t kStructId = 1;
    static constexpr size_t kSafeBufferSize = 5120;
    static constexpr const char* kSaveName = "Save.SinglePlayerChampionshipConfig";

    SinglePlayerChampionshipConfig();
    ~SinglePlayerChampionshipConfig() override;

    uint64_t GetStructId() const override { return kStructId; }
    VehicleDamages* GetCurrentVehicleDamages() override { return &m_aVehicleDamages[0]; }
    const uint8_t* GetSafeBuffer() const { return m_SafeBuffer; }

    ZUN_METADATA_DECLARE(SinglePlayerChampionshipConfig);

private:
    uint8_t m_SafeBuffer[kSafeBufferSize] = {};
    bool m_bFakeBoolForMetadata = false;
};

} // namespace GameData
