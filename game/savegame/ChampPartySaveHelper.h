// The party championship's save helper: package "PartyChampionship", registered as
// "PartyChampionshipHelper". A single-slot save is titled with the date, the number of
// players and the rally the championship is at, counted from 1.
#pragma once
#include "game/savegame/BaseCommonSaveHelper.h"

namespace GameData {
class BaseChampionshipConfig;
}

namespace SaveGame {

class ChampPartySaveHelper : public BaseCommonSaveHelper {
public:
    static constexpr ZUN::CObjectId kPackageId{"PartyChampionship"};
    static constexpr ZUN::CObjectId kHelperName{"PartyChampionshipHelper"};

    void Prepare(const ZUN::CObjectId& key) override;
    const ZUN::CObjectId* GetPackageId() const override { return &kPackageId; }
    // The mode's record (not owned; null until the mode sets it).
    void SetConfig(GameData::BaseChampionshipConfig* config) { m_pConfig = config; }

protected:
    void SetModeParams() override;

    GameData::BaseChampionshipConfig* m_pConfig = nullptr;
};

} // namespace SaveGame
