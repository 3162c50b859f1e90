// A hidden feat inside a stage (a drift of a given length, a jump of a given height ...)
// that a sponsor names, with the conditions it is tied to and its rewards.
#pragma once
#include <cstdint>

#include "libs/db/CareerRecords.h"
#include "libs/db/career/CareerBaseObjective.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/text/TextEntry.h"

namespace DB {

class CareerHiddenObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerHiddenObjective", &CareerBaseObjective::kType};
    // The optional conditions, one presence bit each.
    enum Condition : uint32_t {
        kCareerProgramKey,
        kCareerEventKey,
        kChampionshipKey,
        kRallyKey,
        kStageKey,
        kDriftTimeSeconds,
        kDriftLength,
        kHandBrakeTimeSeconds,
        kHandBrakeLength,
        kJumpHeight,
        kJumpLength,
        kMaximumSpeed,
        kMinimumSpeed,
        kTimeRecord,
        kSpecificSplineEndPosition,
        kSpecificSplineStartPosition,
        kPositionToReachMin,
        kPositionToReachMax,
    };

    CareerHiddenObjective() = default;
    ~CareerHiddenObjective() override;
    CareerHiddenObjective(const CareerHiddenObjective&) = delete;
    CareerHiddenObjective& operator=(const CareerHiddenObjective&) = delete;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void LoadFromXml(const CXR_XmlElement* element) override;
    bool Has(Condition c) const { return (m_uPresence >> c) & 1u; }

    uint32_t m_uPresence = 0;
    // Where the objective counts (a game event the career listens to).
    ZUN::CObjectId m_oContext;
    ZUN::CObjectId m_oCareerProgramKey;
    ZUN::CObjectId m_oCareerEventKey;
    ZUN::CObjectId m_oChampionshipKey;
    ZUN::CObjectId m_oRallyKey;
    ZUN::CObjectId m_oStageKey;
    float m_fDriftTimeSeconds = 0.0f;
    float m_fDriftLength = 0.0f;
    float m_fHandBrakeTimeSeconds = 0.0f;
    float m_fHandBrakeLength = 0.0f;
    float m_fJumpHeight = 0.0f;
    float m_fJumpLength = 0.0f;
    float m_fMaximumSpeed = 0.0f;
    float m_fMinimumSpeed = 0.0f;
    float m_fTimeRecord = 0.0f;
    // The worst and the best finishing position that count.
    int32_t m_iPositionToReachMin = 400;
    int32_t m_iPositionToReachMax = 1;
    // A stretch of the stage's spline; -1 is none.
    int32_t m_iSpecificSplineStartPosition = -1;
    int32_t m_iSpecificSplineEndPosition = -1;
    ZUN::CGrowableArray<CareerReward*> m_aRewards;
    // Reward i; null past the end.
    const CareerReward* GetRewardAt(size_t i) const { return i < m_aRewards.Count() ? m_aRewards[i] : nullptr; }
    TextLib::TextEntry m_Description;
    TextLib::TextEntry m_OnCompletionDescription;
    TextLib::TextEntry m_OverprintDescription;

private:
    void Mark(Condition c) { m_uPresence |= 1u << c; }
};

} // namespace DB
