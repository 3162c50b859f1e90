// The career's save helper: package "Career", registered as "CareerHelper". A single-slot
// save is titled with the date, the name of the career's driver and the season the career
// is in, counted from 1. Its operations go to the career's slot: the package's current
// one, else the first slot holding a career, else the first slot.
#pragma once
#include "game/savegame/BaseCommonSaveHelper.h"

namespace GameData {
class CareerConfig;
}

namespace SaveGame {

class CareerSaveHelper : public BaseCommonSaveHelper {
public:
    static constexpr ZUN::CObjectId kPackageId{"Career"};
    static constexpr ZUN::CObjectId kHelperName{"CareerHelper"};

    void Prepare(const ZUN::CObjectId& key) override;
    const ZUN::CObjectId* GetPackageId() const override { return &kPackageId; }
    int32_t GetInstanceIndex() override;
    // The career (not owned; null until the career mode sets it).
    void SetConfig(GameData::CareerConfig* config) { m_pConfig = config; }

protected:
    void SetModeParams() override;

    GameData::CareerConfig* m_pConfig = nullptr;
};

} // namespace SaveGame
