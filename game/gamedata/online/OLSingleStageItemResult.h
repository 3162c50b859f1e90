// One player's result in an online race: stage and sector times, how far he came, whether
// he finished or dropped out, and his online player data. Never saved.
#pragma once

#include "game/gamedata/online/OLPlayerData.h"
#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/results/LapResults.h"

namespace GameData {

class OLSingleStageItemResult : public ItemResults {
public:
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOLSingleStageItemResultType; }
    // Online races fold nothing: each race's rows are kept as they are.
    void Accumulate(const EventResult&) override {}
    void WriteVehicleResults(CAbsVehicleResults&) const override {}
    // The race's values stay until the next race overwrites them.
    void Clear() override {}
    ItemResults* Clone() const override;
    bool CopyFrom(const ItemResults& other) override;
    bool CanCopyFrom(const ItemResults& other) const override
    {
        return IsExactly(other, kOLSingleStageItemResultType);
    }

    // Timed and at (or past) the end of the stage.
    bool HasFinished() const;

    const LapResults& GetLapResults() const { return m_LapResults; }
    LapResults& GetLapResults() { return m_LapResults; }
    const OLPlayerData& GetPlayer() const { return m_Player; }
    OLPlayerData& GetPlayer() { return m_Player; }
    bool IsFinished() const { return m_bFinished; }
    void SetFinished(bool finished) { m_bFinished = finished; }
    float GetDistanceRun() const { return m_fDistanceRun; }
    void SetDistanceRun(float distance) { m_fDistanceRun = distance; }

private:
    LapResults m_LapResults{4};
    OLPlayerData m_Player;
    bool m_bFinished = false;
    float m_fDistanceRun = 0.0f;
};

} // namespace GameData
