// The single-player rally's save helper: package "Rally", registered as "RallyHelper". A
// single-slot save is titled with the date, the driver of the first player and the rally.
#pragma once
#include "game/savegame/BaseCommonSaveHelper.h"

namespace GameData {
class BaseRallyConfig;
}

namespace SaveGame {

class RallySaveHelper : public BaseCommonSaveHelper {
public:
    static constexpr ZUN::CObjectId kPackageId{"Rally"};
    static constexpr ZUN::CObjectId kHelperName{"RallyHelper"};

    void Prepare(const ZUN::CObjectId& key) override;
    const ZUN::CObjectId* GetPackageId() const override { return &kPackageId; }
    // The mode's record (not owned; null until the mode sets it).
    void SetConfig(GameData::BaseRallyConfig* config) { m_pConfig = config; }

protected:
    void SetModeParams() override;

    GameData::BaseRallyConfig* m_pConfig = nullptr;
};

} // namespace SaveGame
