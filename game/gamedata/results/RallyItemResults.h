// A participant's rally: the stage times, penalties and wreck times added up stage by
// stage, whether he retired on one of them and where he finished the power stage.
#pragma once

#include "game/gamedata/results/ItemResults.h"

namespace GameData {

class RallyItemResults : public ItemResults {
public:
    // What a wreck costs on top of the reference time when no one behind the stage winner
    // was classified: an hour.
    static constexpr float kNoReferenceTime = 3600.0f;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kRallyItemResultsType; }
    // Adds one finished stage.
    void Accumulate(const EventResult& stage) override;
    // The race screens show the rally total as the race time.
    void WriteVehicleResults(CAbsVehicleResults& vehicleResults) const override;
    // The power-stage place stays: it is the rally's, not the stage's.
    void Clear() override;
    void Reset() override;
    ItemResults* Clone() const override;
    bool CopyFrom(const ItemResults& other) override;
    bool CanCopyFrom(const ItemResults& other) const override { return IsExactly(other, kRallyItemResultsType); }

    float GetTotalTime() const { return m_TotalTime; }
    bool IsRetired() const { return m_bRetired; }
    // 1-based; 0 when the rally had no power stage yet.
    int32_t GetPowerStagePosition() const { return PowerStagePosition; }
    void SetTotalTime(float seconds) { m_TotalTime = seconds; }
    void SetRetired(bool value) { m_bRetired = value; }
    void SetPowerStagePosition(int32_t position) { PowerStagePosition = position; }

    ZUN_METADATA_DECLARE(RallyItemResults);

private:
    float m_TotalTime = 0.0f;
    bool m_bRetired = false;
    int32_t PowerStagePosition = 0;
};

} // namespace GameData
