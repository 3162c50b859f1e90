// A participant's time on one special stage: four sector times and the total, whether he
// retired or finished as a wreck, and the penalty the race gave him.
#pragma once

#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/results/LapResults.h"

namespace GameData {

class SingleStageItemResults : public ItemResults {
public:
    // The race's vehicle results carry four split times, and the record reads and writes four.
    static constexpr uint32_t kNumSectors = 4;

    SingleStageItemResults() = default;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kSingleStageItemResultsType; }
    // A retirement in any race feeding this stage sticks and takes the times away.
    void Accumulate(const EventResult& result) override;
    void SetFromVehicleResults(const ParticipantId& participant, const ZUN::CObjectId& driver,
                               const CAbsVehicleResults& vehicleResults) override;
    void WriteVehicleResults(CAbsVehicleResults& vehicleResults) const override;
    // Times gone, neither retired nor wrecked; the penalty stays.
    void Clear() override;
    void Reset() override;
    ItemResults* Clone() const override;
    bool CopyFrom(const ItemResults& other) override;

    const LapResults& GetLapResults() const { return m_LapResults; }
    LapResults& GetLapResults() { return m_LapResults; }
    bool IsRetired() const { return m_bRetired; }
    bool IsWrecked() const { return m_bWrecked; }
    float GetPenaltyTime() const { return m_fPenaltyTime; }
    void SetRetired(bool value) { m_bRetired = value; }
    void SetPenaltyTime(float seconds) { m_fPenaltyTime = seconds; }
    // A record read back with another number of sectors gets its four again (the times
    // of the sectors it had stay); run after a load and whenever the record is refilled.
    void KeepFourSectors();

    ZUN_METADATA_DECLARE(SingleStageItemResults);

private:
    LapResults m_LapResults{kNumSectors};
    bool m_bRetired = false;
    bool m_bWrecked = false;
    float m_fPenaltyTime = 0.0f;
};

} // namespace GameData
