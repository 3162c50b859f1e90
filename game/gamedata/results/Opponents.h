// The computer drivers whose times are simulated instead of driven: the tuning of that
// simulation ("DATA\OpponentsConfig.xml") and the simulated field of the current stage,
// up to 21 ranked places, each with four splits, a total and whether the driver retired.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CAbsVehicleResults;
class CXR_XmlElement;

namespace DB {
class IdealTimesList;
struct PilotSkills;
struct PilotSkillsList;
} // namespace DB

namespace GameData {

// One ranked place of the simulated field.
struct OpponentSlot {
    static constexpr size_t kTimeCount = 5;
    ZUN::CObjectId Driver;
    // Split 1 to 4, then the total; seconds.
    float Times[kTimeCount] = {};
    bool Retired = false;
};

// What the caller levels one simulation against: in rank mode each participant's weight
// is the weight of his place in the enclosing event plus his ability bonus, and the field
// is scaled by how far the player is from the lead.
struct SimulationOverride {
    static constexpr int32_t kRankMode = 1;
    int32_t Mode = 0;
    // One per participant in participant order; -1 for none.
    int32_t RankIndices[21] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The player's gap the rally rubber band reacts to.
    float Gap = 0.0f;
};

class Opponents {
public:
    static constexpr int32_t kSlotCount = 21;
    static constexpr int32_t kDifficultyCount = 10;
    static constexpr int32_t kRankCount = 20;
    static constexpr const char* kConfigFile = "DATA\\OpponentsConfig.xml";

    struct RubberbandEntry {
        float MinGap = 0.0f;
        float MaxGap = 0.0f;
        float MinMultiplier = 0.0f;
        float MaxMultiplier = 0.0f;
    };
    // Multipliers of the reference time a place's times are drawn between.
    struct GapEntry {
        float MinTime = 1.0f;
        float MaxTime = 1.0f;
    };
    // Thresholds in ascending "PerformanceRange": the AI driving parameter of a place. The
    // car takes its "Parameter" as a fraction, 0 to 1: any other value is refused at load
    // and the entry keeps the one it had.
    struct AISpeedEntry {
        float PerformanceRange = 0.0f;
        float Parameter = 0.1f;
    };

    Opponents();
    virtual ~Opponents() = default;
    Opponents(const Opponents&) = delete;
    Opponents& operator=(const Opponents&) = delete;

    // Made on first use; lives until the process ends. Null when it cannot be made.
    static Opponents* GetInstance();

    // Reads the game's configuration file.
    bool Load(ZUN::TString* error = nullptr);
    // Reads a configuration file. False, with the reason, when it cannot be read (nothing
    // changed then), and also when it lists more entries than a table holds or a value the
    // game cannot use: those are left out, the rest is taken, and the reason names them.
    bool LoadFile(const char* path, ZUN::TString* error);
    // Reads a configuration document's root; answers the names of the tables that listed
    // too many entries (empty when none did). `refused`, when given, gets the values left
    // out, each with its place and why ("; " between them; empty when none was).
    ZUN::TString Read(const CXR_XmlElement* root, ZUN::TString* refused = nullptr);

    void SetScale(float scale) { m_fScale = scale; }
    void ResetScale() { m_fScale = 1.0f; }
    float GetScale() const { return m_fScale; }

    // The reference data the simulation reads; null (the default) reads the game database's.
    void SetReferenceData(const DB::IdealTimesList* idealTimes, const DB::PilotSkillsList* skills);
    // Set by the caller for one simulation only.
    void SetOverride(const SimulationOverride* value) { m_pOverride = value; }

    // Builds the simulated field of a stage for at most 21 participants (more are left
    // out). A stage or category without reference times leaves the field as it was.
    void Simulate(int32_t seed, const ZUN::CObjectId& stageId, const ZUN::CObjectId& categoryId, int32_t difficulty,
                  int32_t count, const ZUN::CObjectId* participantIds);
    // Writes the participant's place into his results: the four splits and the total, or,
    // partial, the first `splitCount` times (at most five) as laps. The id becomes the
    // place's. A participant without a place is left untouched.
    void ApplySimulatedResult(ZUN::CObjectId& participantId, CAbsVehicleResults& results, bool partial,
                              int32_t splitCount) const;
    // Super special stages: one time of every place times the stage rubber band at the
    // player's ratio.
    void ScaleStageSplit(int32_t split, int32_t difficulty, float ratio);
    // Super special stages: that split of every place recomputed from the gaps so that the
    // participant's place has the given time.
    void FitSlotsToParticipant(int32_t split, float time, const ZUN::CObjectId& participantId);
    // The AI driving parameter of the participant's car.
    float GetAISpeedParameter(const ZUN::CObjectId& participantId, int32_t difficulty) const;
    // The index of the participant's place, or -1.
    int32_t FindSlot(const ZUN::CObjectId& participantId) const;

    // The ordering of driver lists by skill on a stage: true when either driver has no
    // skills record, otherwise when B is the more skilled.
    bool PilotSkillLess(const ZUN::CObjectId& stageId, const ZUN::CObjectId& a, const ZUN::CObjectId& b) const;

    const OpponentSlot& GetSlot(int32_t index) const { return m_aSlots[index]; }
    float m_afDifficulties[kDifficultyCount];
    RubberbandEntry m_aRubberbandRally[kDifficultyCount];
    RubberbandEntry m_aRubberbandSS[kDifficultyCount];
    ZUN::CGrowableArray<AISpeedEntry> m_aAISpeedPar;
    GapEntry m_aGaps[kSlotCount];
    float m_afSkillRankTable[kRankCount] = {};

private:
    const DB::IdealTimesList* IdealTimes() const;
    const DB::PilotSkillsList* Skills() const;
    // `records`: each participant's skills record (null without one), looked up once.
    void GenerateSlots(uint32_t seed, const ZUN::CObjectId& stageId, const ZUN::CObjectId& categoryId,
                       int32_t difficulty, int32_t count, const ZUN::CObjectId* ids, const float* weights,
                       const DB::PilotSkills* const* records, float multiplier);

    OpponentSlot m_aSlots[kSlotCount];
    float m_fScale = 1.0f;
    const SimulationOverride* m_pOverride = nullptr;
    const DB::IdealTimesList* m_pIdealTimes = nullptr;
    const DB::PilotSkillsList* m_pSkills = nullptr;
};

// The rubber band's multiplier at a gap: the minimum below "MinGap", the maximum above
// "MaxGap", in between along the line (the minimum when the two gaps are equal).
float RubberbandMultiplier(const Opponents::RubberbandEntry& entry, float gap);

} // namespace GameData
