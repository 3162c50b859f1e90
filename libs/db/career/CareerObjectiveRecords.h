// The career's objectives, one class per kind: what a championship, rally, tournament or
// stage asks of the player, the super special stage's objective, and the hidden feats
// inside a stage (a drift of a given length, a jump of a given height ...) that sponsors
// name. Each objective reports its class through its type descriptor.
#pragma once
#include <cstdint>

#include "libs/db/CareerRecords.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/text/TextEntry.h"

class CXR_XmlElement;

namespace DB {

class CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerBaseObjective", nullptr};
    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const = 0;
    virtual ~CareerBaseObjective() = default;
    virtual void LoadFromXml(const CXR_XmlElement* element);
    virtual const ZUN::CObjectId& GetId() const { return m_oId; }

    ZUN::CObjectId m_oId;
};

// Every presence flag below is true exactly when its attribute was given, so that a value
// never asked for can be told from one asked for with the default's number.
class CareerChampionshipObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerChampionshipObjective", &CareerBaseObjective::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void LoadFromXml(const CXR_XmlElement* element) override;
    int32_t m_iPosition = 25;
    int32_t m_iPoints = 0;
    int32_t m_iRalliesToWin = 0;
    bool m_bHasRalliesToWin = false;
    bool m_bHasPoints = false;
    bool m_bHasPosition = false;
};

class CareerRallyObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerRallyObjective", &CareerBaseObjective::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void LoadFromXml(const CXR_XmlElement* element) override;
    int32_t m_iStagesToWin = 0;
    int32_t m_iPositionToReach = 25;
    float m_fTimeToBeat = 4000.0f;
    bool m_bHasTimeToBeat = false;
    bool m_bHasPositionToReach = false;
    bool m_bHasStagesToWin = false;
};

class CareerTournamentObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerTournamentObjective", &CareerBaseObjective::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void LoadFromXml(const CXR_XmlElement* element) override;
    // Super special stages to win.
    int32_t m_iSStagesToWin = 1;
};

// Damage a car part may take at most.
struct CareerCarDamage {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::CObjectId m_oCarPart;
    int32_t m_iCarDamage = 0;
};

class CareerStageObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerStageObjective", &CareerBaseObjective::kType};
    CareerStageObjective() = default;
    ~CareerStageObjective() override;
    CareerStageObjective(const CareerStageObjective&) = delete;
    CareerStageObjective& operator=(const CareerStageObjective&) = delete;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void LoadFromXml(const CXR_XmlElement* element) override;
    int32_t m_iNumberOfGreenSectors = 0;
    // The tier of the roster's drivers whose time is to be beaten.
    int32_t m_iDriverToBeatLevel = 0;
    int32_t m_iPosition = 100;
    bool m_bDontUseRewind = false;
    bool m_bHasNumberOfGreenSectors = false;
    bool m_bHasDriverToBeatLevel = false;
    bool m_bHasPosition = false;
    bool m_bCarDamageGiven = false;
    bool m_bHasDontUseRewind = false;
    ZUN::CGrowableArray<CareerCarDamage*> m_aCarDamage;
};

class CareerSSSObjective : public CareerBaseObjective {
public:
    static constexpr ZUN::TypeDescriptor kType{"CareerSSSObjective", &CareerBaseObjective::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};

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
    TextLib::TextEntry m_Description;
    TextLib::TextEntry m_OnCompletionDescription;
    TextLib::TextEntry m_OverprintDescription;

private:
    void Mark(Condition c) { m_uPresence |= 1u << c; }
};

// The objectives of one level.
class CareerObjectiveLevel {
public:
    CareerObjectiveLevel() = default;
    ~CareerObjectiveLevel();
    CareerObjectiveLevel(const CareerObjectiveLevel&) = delete;
    CareerObjectiveLevel& operator=(const CareerObjectiveLevel&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    int32_t m_iLevelValue = 0;
    ZUN::CGrowableArray<CareerBaseObjective*> m_aObjectives;
};

// The objective levels of the events with a number of rallies or stages.
class CareerObjectivesGroup {
public:
    CareerObjectivesGroup() = default;
    ~CareerObjectivesGroup();
    CareerObjectivesGroup(const CareerObjectivesGroup&) = delete;
    CareerObjectivesGroup& operator=(const CareerObjectivesGroup&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return GetSharedEmptyId(); }
    int32_t m_iNumber = 0;
    ZUN::CGrowableArray<CareerObjectiveLevel*> m_aLevels;
};

} // namespace DB
