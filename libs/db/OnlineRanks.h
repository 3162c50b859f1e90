// The online ranks of "Data\OnlineRanks.xml": the experience thresholds that make a player's
// rank in each category (normal and super special stage), the rank levels with their icons,
// and the points tables the online session awards experience from (positions, gaps, green
// sectors, rally and championship length multipliers).
#pragma once
#include <cstdint>
#include <map>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace DB {

class OnlineRanks {
public:
    // Thresholds kept per category; further ones are refused.
    static constexpr uint32_t kMaxThresholds = 100;
    static constexpr uint32_t kPositionTableCapacity = 16;

    struct PositionPoints {
        int32_t m_iStagePoints = 0;
        int32_t m_iRallyPoints = 0;
        int32_t m_iChampPoints = 0;
    };
    struct GapPoints {
        uint32_t m_uiSeconds = 0;
        int32_t m_iPoints = 0;
    };
    struct LengthMultiplier {
        uint32_t m_uiCount = 0;
        float m_fMultiplier = 1.0f;
    };
    struct Rank {
        TextLib::TextEntry m_oName;
        ZUN::TWString m_sIcon;
    };
    using Thresholds = ZUN::CGrowableArray<uint32_t>;

    // The category a look-up without one uses.
    static ZUN::CObjectId DefaultCategory() { return ZUN::CObjectId("HallOfFame"); }

    void Clear();
    // Reads the file over an empty table; false with the reason when it cannot be read.
    bool Load(const char* path, ZUN::TString* error = nullptr);
    // Reads a document's root (everything but its "SimpleExperience" awards).
    void Read(const CXR_XmlElement* root);

    // Rank 1 and up of the points in the category (none: the default one); a category the
    // table lacks gives rank 1, reported.
    int32_t GetRank(int32_t points, const ZUN::CObjectId* category, bool superSpecial) const;
    int32_t GetMaxRank(const ZUN::CObjectId* category, bool superSpecial) const;
    // Lowest and highest points of the rank; the highest is -1 (open) for the maximum rank.
    void GetRankBounds(const ZUN::CObjectId* category, bool superSpecial, int32_t rank, int32_t* lowest,
                       int32_t* highest) const;
    // How far the points are into their rank, 0 to 1 (1 at the maximum rank).
    float GetRankProgress(int32_t points, const ZUN::CObjectId* category, bool superSpecial) const;
    // Rank / 10, at most the last entry of the rank list (0 when the list is empty).
    int32_t GetRankLevelOfRank(int32_t rank) const;
    int32_t GetRankLevel(int32_t points, bool superSpecial) const;
    // The rank-list entry of the rank's level; none when the list is empty.
    const Rank* GetRankLevelEntry(int32_t rank) const;
    const ZUN::TWString* GetRankLevelIcon(int32_t rank) const;

    // Multiplier of the first pair whose count is n or more; 1.0 when none is.
    float GetStagesMultiplier(uint32_t stages) const { return Multiplier(m_aStagesMultipliers, stages); }
    float GetRalliesMultiplier(uint32_t rallies) const { return Multiplier(m_aRalliesMultipliers, rallies); }
    // Points of position p (0: the winner) among n participants: entry n - p - 1 of the
    // table; 0, reported, when the table is shorter than n or p is not below n.
    int32_t GetPositionStagePoints(int32_t position, int32_t participants, bool superSpecial) const;
    int32_t GetPositionRallyPoints(int32_t position, int32_t participants, uint32_t stages) const;
    int32_t GetPositionChampPoints(int32_t position, int32_t participants, uint32_t rallies) const;
    // Points of the last gap pair whose seconds are not above the gap's whole seconds, its
    // seconds in threshold; 0 below the first pair and, reported, for an empty table.
    int32_t GetGapPoints(float gapSeconds, uint32_t* threshold) const;
    int32_t GetGreenSectorPoints(uint32_t sectors) const;

    const Thresholds* FindThresholds(const ZUN::CObjectId& category, bool superSpecial) const;

    // Look-ups the table could not answer (a missing category, a short table), with the
    // last one's reason.
    uint32_t GetFaultCount() const { return m_uiFaults; }
    const ZUN::TString& GetLastFault() const { return m_sLastFault; }

    int32_t m_iDisconnectionNegativePoints = 0;
    int32_t m_iDisconnectionNegativeMinPoints = 0;
    std::map<ZUN::CObjectId, Thresholds> m_aLevels;
    std::map<ZUN::CObjectId, Thresholds> m_aSuperSpecialLevels;
    ZUN::CGrowableArray<PositionPoints> m_aPositionPoints;
    ZUN::CGrowableArray<PositionPoints> m_aSuperSpecialPositionPoints;
    ZUN::CGrowableArray<int32_t> m_aGreenSectorPoints;
    ZUN::CGrowableArray<GapPoints> m_aGapPoints;
    ZUN::CGrowableArray<LengthMultiplier> m_aStagesMultipliers;
    ZUN::CGrowableArray<LengthMultiplier> m_aRalliesMultipliers;
    ZUN::CGrowableArray<Rank> m_aRanks;

private:
    static float Multiplier(const ZUN::CGrowableArray<LengthMultiplier>& list, uint32_t count);
    const Thresholds* ThresholdsOrReport(const ZUN::CObjectId* category, bool superSpecial) const;
    const PositionPoints* PositionEntry(int32_t position, int32_t participants, bool superSpecial) const;
    void Fault(const char* why) const;

    mutable uint32_t m_uiFaults = 0;
    mutable ZUN::TString m_sLastFault;
};

// The rank of the points on the database's online ranks table.
int32_t GetOnlineRank(int32_t points, const ZUN::CObjectId* category, bool superSpecial);

} // namespace DB
