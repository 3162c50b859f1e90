// An online series: up to 13 races of up to 16 players, each race's result rows, the
// standings by points or by total time, the race descriptions and the current race. The
// host runs it and sends it to the clients as a bit stream; clients read it back.
#pragma once
#include <cstdint>

#include "game/gamedata/online/OLParticipantKey.h"
#include "game/gamedata/online/OLPlayerData.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "libs/genericlib/ObjectId.h"

namespace NET {
class BitStream;
}

namespace GameData {

class EventResult;

// One race of the series: its track first.
struct OLRaceDescription {
    ZUN::CObjectId m_oTrack;
    ZUN::CObjectId m_oSecond;
};

// One participant's line in the standings (points, rules 1 and 2) or in a snapshot of the
// total-time standings (rule 0).
struct OLStanding {
    int32_t m_iPoints = 0;
    float m_fTotalTime = 0.0f;
    // 0-based place after the second-to-last race added; 16 until then.
    uint32_t m_uiPlaceBeforeLastRace = 16;
    // 0-based place in the previous race's snapshot; 0 without one.
    uint32_t m_uiPreviousPlace = 0;
    OLPlayerData m_Player;

    OLParticipantKey GetKey() const { return OLParticipantKey::Of(m_Player); }
};

class OLChampionship {
public:
    static constexpr uint32_t kMaxParticipants = 16;
    static constexpr uint32_t kMaxRows = 16;
    static constexpr uint32_t kMaxRaces = 13;
    static constexpr uint32_t kMaxSnapshots = 7;
    // Charged as the race's best time when nobody finished it.
    static constexpr float kNobodyFinishedTime = 600.0f;

    enum PointsRule : uint32_t { kRuleTotalTime = 0, kRuleChampionship = 1, kRuleSuperSpecialStage = 2 };

    struct Standings {
        OLStanding m_aEntries[kMaxParticipants];
        uint32_t m_uiCount = 0;
    };
    struct RaceBlock {
        OLSingleStageItemResult m_aRows[kMaxRows];
        uint32_t m_uiCount = 0;
    };
    struct Advance {
        int32_t m_iOldRace;
        uint32_t m_uiRaceCount;
    };

    OLChampionship() = default;
    OLChampionship(const OLChampionship&) = delete;
    OLChampionship& operator=(const OLChampionship&) = delete;

    // A new series: rule 1, no race, nothing stored, both flags clear.
    void Reset();
    // Reset, then this machine's player is the key (type 0).
    void SetLocalParticipant(uint64_t playerId);
    // The match's settings: rule, race count (13 at most), a time snapshot per race under
    // rule 0 (left as it was for more than 7 races), the value; with the clear flag every
    // race description becomes two empty ids.
    void Setup(uint32_t raceCount, uint32_t value, bool clearDescriptions, uint32_t pointsRule);

    uint32_t GetRaceCount() const { return m_uiRaceCount; }
    int32_t GetCurrentRaceIndex() const { return m_iCurrentRace; }
    void SetCurrentRaceToFirst() { m_iCurrentRace = 0; }
    bool HasStarted() const { return m_iCurrentRace >= 0; }
    bool IsLastRace() const { return int64_t(m_uiRaceCount) == int64_t(m_iCurrentRace) + 1; }
    bool IsOver() const { return HasStarted() && (m_iCurrentRace >= int32_t(m_uiRaceCount) || m_bDecided); }
    uint32_t GetPointsRule() const { return m_uiPointsRule; }
    bool IsTimeRule() const { return m_uiPointsRule == kRuleTotalTime; }
    uint32_t GetValue() const { return m_uiValue; }
    bool IsDecided() const { return m_bDecided; }
    bool HasResultsChanged() const { return m_bResultsChanged; }
    void SetResultsChanged(bool changed) { m_bResultsChanged = changed; }
    const OLParticipantKey& GetLocalParticipant() const { return m_LocalParticipant; }

    // The shared empty record past the race count.
    const OLRaceDescription* GetRaceDescription(uint32_t race) const;
    // Nothing past the race count.
    void SetRaceDescription(uint32_t race, const OLRaceDescription& description);

    const Standings& GetStandings() const { return m_Standings; }
    // The total-time snapshot of the current race; null before the first race and past
    // the 7 snapshots.
    const Standings* GetCurrentSnapshot() const;
    const Standings* GetSnapshot(uint32_t race) const { return race < kMaxSnapshots ? &m_aSnapshots[race] : nullptr; }
    const RaceBlock* GetRace(uint32_t race) const { return race < kMaxRaces ? &m_aRaces[race] : nullptr; }

    uint32_t GetParticipantCount() const { return m_uiParticipantCount; }
    const OLParticipantKey& GetParticipant(uint32_t index) const { return m_aParticipants[index]; }
    // The index among the participants; -1 when absent.
    int32_t FindParticipant(const OLParticipantKey& key) const;
    int32_t FindLocalParticipant() const { return FindParticipant(m_LocalParticipant); }
    // The participant's row in the race and its index (his place), or null when the race
    // holds none of his.
    const OLSingleStageItemResult* FindParticipantResultRow(uint32_t race, const OLParticipantKey& key,
                                                            uint32_t* place = nullptr) const;

    // Participants from the standings; then the next race unless past the last.
    Advance AdvanceRace();
    // Rule 2: decided once the leader's lead is greater than the races left.
    void UpdateDecided();
    // Whether the series may end after the current race.
    bool IsLeadBeyondReach() const;

    // The race's block becomes the result's first 16 records, in order.
    void StoreRaceResults(uint32_t race, const EventResult& result);
    // Stores the current race and rebuilds the standings (rules 1 and 2) or the total-time
    // snapshots (rule 0) from the races so far.
    void OnRaceFinished(const EventResult& result);
    // The series by total time in its sixth race, on a stage that is not a super special
    // stage, in a category that allows a power stage.
    bool IsPowerStageRace(const ZUN::CObjectId& categoryId) const;

    // The participant's points over the races played (and the current one with the flag).
    int32_t GetPoints(const OLParticipantKey& key, bool includeCurrent) const;
    // His race times summed over the same races: a race without his finishing time counts
    // its best time (600 when nobody finished) plus the not-finished time. -1 before the
    // first race without the flag.
    float GetTotalTime(const OLParticipantKey& key, bool includeCurrent) const;

    // The host's series state: the participants of the stored rows (sorted), the current
    // race c, the row sets and descriptions of races 0 to c. False, nothing written, before
    // the first race.
    bool WriteAll(NET::BitStream& stream) const;
    // The current race alone.
    bool WriteRace(NET::BitStream& stream) const;
    // A client takes the host's state; the current race becomes the races read (or the
    // race index + 1). Only from the host; a short or malformed message (more than 16
    // participants or rows, more than 13 races, a time that is not finite) is refused
    // whole, counted, with the reason, and the series stays as it was.
    bool ReadAll(NET::BitStream& stream, bool fromHost, const char** reason = nullptr);
    bool ReadRace(NET::BitStream& stream, bool fromHost, const char** reason = nullptr);
    uint32_t GetRefusedMessageCount() const { return m_uiRefusedMessages; }

private:
    // Reads (commit) or only checks a received message, so that a refused message leaves
    // nothing changed.
    bool DecodeAll(NET::BitStream& stream, bool commit, const char** reason);
    bool DecodeRace(NET::BitStream& stream, bool commit, const char** reason);
    bool DecodeParticipants(NET::BitStream& stream, OLParticipantKey* keys, uint32_t* count, const char** reason);
    bool DecodeRows(NET::BitStream& stream, RaceBlock* block, const OLParticipantKey* keys, uint32_t keyCount,
                    const char** reason);
    bool Refuse(const char** reason, const char* why);
    void WriteRows(NET::BitStream& stream, uint32_t race, const OLParticipantKey* keys, uint32_t keyCount) const;
    // Collects the participants of the rows of races [first, last] into a sorted list.
    uint32_t CollectSortedParticipants(uint32_t first, uint32_t last, OLParticipantKey* out) const;
    void GrowRaceCount(uint32_t races);

    float BestTime(uint32_t race) const;
    float RaceTime(uint32_t race, const OLParticipantKey& key, float best) const;
    int32_t RacePoints(uint32_t place) const;
    // How many races the totals run over.
    int32_t RacesCounted(bool includeCurrent) const;
    void RebuildStandings(const OLPlayerData* players, uint32_t count);
    void RebuildSnapshot(uint32_t race, const OLPlayerData* players, uint32_t count);
    uint32_t Lead() const;

    Standings m_Standings;
    RaceBlock m_aRaces[kMaxRaces];
    OLRaceDescription m_aDescriptions[kMaxRaces];
    uint32_t m_uiRaceCount = 0;
    Standings m_aSnapshots[kMaxSnapshots];
    uint32_t m_uiSnapshotCount = 0;
    OLParticipantKey m_aParticipants[kMaxParticipants];
    uint32_t m_uiParticipantCount = 0;
    uint32_t m_uiPointsRule = kRuleChampionship;
    int32_t m_iCurrentRace = -1;
    uint32_t m_uiValue = 0;
    OLParticipantKey m_LocalParticipant;
    bool m_bResultsChanged = false;
    bool m_bDecided = false;
    uint32_t m_uiRefusedMessages = 0;
};

} // namespace GameData
