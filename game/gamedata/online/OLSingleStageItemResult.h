// One player's result in an online race: stage and sector times, how far he came, whether
// he finished or dropped out, and his online player data. Never saved.
#pragma once
#include <cstdint>

#include "game/gamedata/online/OLParticipantKey.h"
#include "game/gamedata/online/OLPlayerData.h"
#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/results/LapResults.h"

namespace NET {
class BitStream;
}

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

    // Takes the race's times: the four sectors from the partial race times (or, with the
    // sector source set, from the lap time history), the stage time only once the lap
    // counter has reached the lap count, the distances, and whether the player finished or
    // dropped out (which counts as finished). The ids stay as the event result set them.
    virtual void SetFromOnlineVehicleResults(const ParticipantId& participant, const ZUN::CObjectId& gameObjId,
                                             const CAbsVehicleResults& vehicleResults, int32_t lapCount,
                                             bool sectorSource);

    // A row sent to the other players: the participant's index in the series' list (10
    // bits; the list's length for one it does not hold), the dropped-out bit, the car and
    // driver ids (64 bits each), the stage time and the distance to the end (32-bit floats).
    // The sector times, the finished flag, the distance run and the rest of the player
    // data are not sent.
    static constexpr uint32_t kRowBits = 10 + 1 + 64 + 64 + 32 + 32;
    void WriteToStream(NET::BitStream& stream, const OLParticipantKey* participants, uint32_t count) const;
    // Reads a row over this record. False, with the reason, and the record as it was, when
    // the stream ends early or a time is not a finite number. An index at or past the
    // list's length reads as no participant (id 0, type 0).
    bool ReadFromStream(NET::BitStream& stream, const OLParticipantKey* participants, uint32_t count,
                        const char** reason = nullptr);

    // Passes over one row, checking what ReadFromStream checks (its length and its two
    // times) without reading the rest: how a whole message is checked before it is taken.
    static bool SkipRow(NET::BitStream& stream, const char** reason = nullptr);

    // Timed and at (or past) the end of the stage.
    bool HasFinished() const;
    // The order of an online race, winner first: connected before dropped out, finished
    // before not, then the lower stage time or the smaller distance to the end (within
    // 0.00001 the same); ties go by the participant order.
    static bool RanksBefore(const OLSingleStageItemResult& a, const OLSingleStageItemResult& b);
    OLParticipantKey GetParticipantKey() const { return OLParticipantKey::Of(m_Player); }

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
