// An online single stage: the session's players, each with his own car or raced as a
// ghost, the local player's run recorded.
#pragma once
#include <cstdint>
#include <string>

#include "game/gamedata/containers/OLRaceEventContainer.h"

namespace DB {
class Vehicle;
}

namespace GameData {

class OLPlayerData;

class OnlineSingleStageContainer : public OLRaceEventContainer {
public:
    OnlineSingleStageContainer();

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kOnlineSingleStageContainerType; }
    // The online defaults again and no participants: the session sets the race up anew.
    bool ResetRaceSetup() override;
    bool Reset() override;
    int32_t GetRaceEvent(RaceEvent** out) override;

    // Adds a present player of the session: his result, his driver, and his car (driven)
    // or his ghost (raced as a ghost).
    void AddPlayer(const OLPlayerData& player, bool driven);
    // The text the players' levels are shown after; set before the players are added.
    void SetLevelPrefix(const std::u16string* prefix) { m_pLevelPrefix = prefix; }
    void SetDamageSetting(const ZUN::CObjectId& setting) { m_oDamageSetting = setting; }
    void SetStartFlag(uint8_t flag) { m_uiStartFlag = flag; }
    // The car the local player's record names, as he was added; null before then, when his
    // record names none, and again once the race is set up anew.
    const DB::Vehicle* GetLocalCar() const { return m_pLocalCar; }

private:
    void ApplyDefaults();

    const std::u16string* m_pLevelPrefix = nullptr;
    ZUN::CObjectId m_oDamageSetting;
    uint8_t m_uiStartFlag = 0;
    const DB::Vehicle* m_pLocalCar = nullptr;
};

} // namespace GameData
