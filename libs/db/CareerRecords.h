// The career calendar and its rewards: career events (one championship, rally or tournament
// entry of the calendar with its rewards, respect table and allowed cars), race programmes,
// tournaments, reward sets, respect tables, the records that are only an id (tokens) and
// the steps of the career tutorial. Read from the "Career/" lists of the database.
#pragma once
#include <cstdint>

#include "libs/db/DB_Date.h"
#include "libs/db/IDataContentList.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace DB {

// Reputation, credits and tokens handed out at once. Read again from a second element, the
// numbers it gives replace the first's while its tokens are added after them.
struct CareerReward {
    void LoadFromXml(const CXR_XmlElement* element);
    // Token i handed out; the shared empty id past the end.
    const ZUN::CObjectId& GetTokenAt(size_t i) const { return i < m_aTokens.Count() ? m_aTokens[i] : GetSharedEmptyId(); }
    int32_t m_iReputation = 0;
    int32_t m_iCredits = 0;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aTokens;
};

// The rewards of one objective level of an event, by the kind of event finished.
struct CareerObjectivesRewards {
    void LoadFromXml(const CXR_XmlElement* element);
    int32_t m_iLevel = 0;
    int32_t m_iSponsorMinPopularity = 0;
    CareerReward m_ChampionshipReward;
    CareerReward m_TournamentReward;
    CareerReward m_RallyReward;
    CareerReward m_StageReward;
};

class CareerEvent {
public:
    CareerEvent() = default;
    ~CareerEvent();
    CareerEvent(const CareerEvent&) = delete;
    CareerEvent& operator=(const CareerEvent&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    // Token i the record depends on; the shared empty id past the end.
    const ZUN::CObjectId& GetTokenDependencyAt(size_t i) const
    {
        return i < m_aTokenDependency.Count() ? m_aTokenDependency[i] : GetSharedEmptyId();
    }

    ZUN::CObjectId m_oId;
    // The id of "Championship", "Rally" or "Tournament".
    ZUN::CObjectId m_oType;
    ZUN::CObjectId m_oChampionshipId;
    ZUN::CObjectId m_oRallyId;
    // A career tournament record.
    ZUN::CObjectId m_oTournamentId;
    // The roster the opponents come from.
    ZUN::CObjectId m_oRoster;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aTokenDependency;
    // Reward sets the career takes a reward from by index.
    ZUN::CObjectId m_oOrganizationRewards;
    ZUN::CObjectId m_oExtraRewards;
    ZUN::CGrowableArray<CareerObjectivesRewards*> m_aObjectivesRewards;
    ZUN::CObjectId m_oRespectTable;
    AllowedVehicles m_AllowedVehicles;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Description;
    // The car category as the player reads it.
    TextLib::TextEntry m_CarCategory;
    int32_t m_iVisualDifficulty = 0;
    float m_fDifficultyMultiplier = 1.0f;
    ZUN::TString m_szPreview;
    ZUN::TString m_szPicture;
    ZUN::CObjectId m_oCategory;
    int32_t m_iMinimumReputation = 0;
    int32_t m_iMinimumPR = 0;
    int32_t m_iResearchTime = 0;
    bool m_bIsManufacturerEvent = false;
    bool m_bIsOfficialEvent = false;
};

// A set of career events the player can choose together.
class CareerRaceProgram {
public:
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    // Token i the record depends on; the shared empty id past the end.
    const ZUN::CObjectId& GetTokenDependencyAt(size_t i) const
    {
        return i < m_aTokenDependency.Count() ? m_aTokenDependency[i] : GetSharedEmptyId();
    }

    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aCareerEvent;
    int32_t m_iMinimumReputation = 0;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aTokenDependency;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Description;
    ZUN::TString m_szIcon;
    ZUN::TString m_szPreview;
    CareerReward m_RewardForStart;
    TextLib::TextEntry m_CustomUnlockCondition;
};

struct CareerTournament {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    // The super special stage every match is raced on.
    ZUN::CObjectId m_oTrack;
    int32_t m_iMaxNumOfPartecipants = 16;
    TextLib::TextEntry m_Description;
    TextLib::TextEntry m_Name;
    int32_t m_iDifficulty = 0;
    ZUN::TString m_szPicture;
    CDB_Date m_Date;
};

// Rewards an event hands out by index (finishing position, round ...).
class CareerOrganizationRewards {
public:
    CareerOrganizationRewards() = default;
    ~CareerOrganizationRewards();
    CareerOrganizationRewards(const CareerOrganizationRewards&) = delete;
    CareerOrganizationRewards& operator=(const CareerOrganizationRewards&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<CareerReward*> m_aRewards;
};

// Respect a manufacturer gains when the player finishes within a range of positions in a
// car of another (or the same) manufacturer.
struct CareerRespectRow {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::CObjectId m_oUsedManufacturer;
    ZUN::CObjectId m_oTargetManufacturer;
    // 1-based, both ends inside.
    int32_t m_iMinPosition = 0;
    int32_t m_iMaxPosition = 0;
    int32_t m_iRespect = 0;
};

class CareerRespectTable {
public:
    CareerRespectTable() = default;
    ~CareerRespectTable();
    CareerRespectTable(const CareerRespectTable&) = delete;
    CareerRespectTable& operator=(const CareerRespectTable&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<CareerRespectRow*> m_aRows;
};

// A record that is its id alone: a career token, or a race programme the career settings
// mark as a championship programme or as excluded.
struct CareerKeyRecord {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
};

// The button lists of the career pages while a tutorial step runs; "NONE" is no list.
struct CareerPagesConfig {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::CObjectId m_oMainMenuButtonList{"NONE"};
    bool m_bMainMenuShowContent = false;
    bool m_bShowTeamName = false;
    ZUN::CObjectId m_oShopButtonList{"NONE"};
    ZUN::CObjectId m_oPreRaceButtonList{"NONE"};
    ZUN::CObjectId m_oGarageButtonList{"NONE"};
    ZUN::CObjectId m_oEditCarsButtonList{"NONE"};
    ZUN::CObjectId m_oOfficeButtonList{"NONE"};
};

struct CareerTutorialStep {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CObjectId m_oDialog;
    // Menu-flow label and the states the step waits between.
    ZUN::TString m_szFSMLabel = "none";
    ZUN::TString m_szFromState = "any";
    ZUN::TString m_szToState = "any";
    ZUN::CObjectId m_oNextStepOnTag;
    ZUN::CObjectId m_oNextStep;
    bool m_bNextStepAfterEvent = true;
    CareerPagesConfig m_PagesConfig;
    bool m_bIsShopLiveryColorAvailable = false;
};

// Where the career event and tournament look-ups answer from instead of the database
// (tools and tests running an event without the career files); either function may be null.
struct CareerRecordSource {
    const CareerEvent* (*findEvent)(const ZUN::CObjectId& id) = nullptr;
    const CareerTournament* (*findTournament)(const ZUN::CObjectId& id) = nullptr;
};

// The source stays the caller's; null hands the look-ups back to the database.
void SetCareerRecordSource(const CareerRecordSource* source);
const CareerRecordSource* GetCareerRecordSource();

} // namespace DB
