// The settings of the whole career mode ("Career/DB_Career.xml"): calendar step, starting
// money, reputation and car, caps, sponsor and research settings, the first career year,
// the player's default driver, team, staff and paint, and the small tables of driver
// tiers, career categories, marked race programmes and hiring groups.
#pragma once
#include <cstdint>

#include "libs/db/CareerRecords.h"
#include "libs/db/TDataContentList.h"
#include "libs/db/career/CareerOfficeRecords.h"

namespace DB {

// A share of a roster's drivers, ranked by skill: tier Level takes the next Percentage.
struct PilotTier {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return GetSharedEmptyId(); }
    int32_t m_iLevel = 0;
    int32_t m_iPercentage = 0;
};

struct CareerCategory {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CObjectId m_oUpgradeSettings;
    int32_t m_iCareerCompletionValue = 0;
};

// How many mechanics or staff are offered from a reputation on.
struct GroupSelectionItem {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return GetSharedEmptyId(); }
    int32_t m_iStartReputation = 0;
    int32_t m_iNumElements = 0;
};

// The player's default driver and co-driver.
struct CareerCustomPilot {
    void LoadFromXml(const CXR_XmlElement* element);
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Surname;
    ZUN::CObjectId m_oNationality;
    bool m_bIsMan = false;
    int32_t m_iNumber = 0;
    TextLib::TextEntry m_CoDriverName;
    TextLib::TextEntry m_CoDriverSurname;
    ZUN::CObjectId m_oCoDriverNationality;
    bool m_bCoDriverIsMan = false;
    ZUN::CObjectId m_oTyreManufacturer;
};

struct CareerCustomTeam {
    void LoadFromXml(const CXR_XmlElement* element);
    TextLib::TextEntry m_Name;
    ZUN::TString m_szCarPlate;
};

// The paint of the player's default car: a livery and three colours.
struct CareerCustomCarData {
    void LoadFromXml(const CXR_XmlElement* element);
    ZUN::CObjectId m_oLivery;
    ZUN::CObjectId m_oPrimaryColor;
    ZUN::CObjectId m_oSecondaryColor;
    ZUN::CObjectId m_oThirdColor;
};

class PilotTierTable : public TDataContentList<PilotTier> {
public:
    PilotTierTable() : TDataContentList(u"PilotTier") {}
};
class CareerCategoryList : public TDataContentList<CareerCategory> {
public:
    CareerCategoryList() : TDataContentList(u"CareerCategory") {}
};
class CareerQELRaceProgramList : public TDataContentList<CareerKeyRecord> {
public:
    CareerQELRaceProgramList() : TDataContentList(u"CareerQELRaceProgram") {}
};
class CareerExcludedRaceProgramList : public TDataContentList<CareerKeyRecord> {
public:
    CareerExcludedRaceProgramList() : TDataContentList(u"CareerExcludedRaceProgram") {}
};
class GroupSelectionTable : public TDataContentList<GroupSelectionItem> {
public:
    GroupSelectionTable() : TDataContentList(u"GroupSelectionItem") {}
};

class CareerSettings {
public:
    // Reads the root's children in order; the first field whose key matches takes a child.
    void LoadFromXml(const CXR_XmlElement* root);
    // Whether a career event is on the exclusion list.
    bool IsExcludedEvent(const ZUN::CObjectId& eventId) const;

    // Days per calendar update step.
    int32_t m_iUpdatesDaysStep = 7;
    int32_t m_iStartingCredits = 0;
    int32_t m_iStartingReputation = 0;
    ZUN::CObjectId m_oStartingVehicle;
    int32_t m_iMaxMoney = 999999999;
    int32_t m_iMaxReputation = 999999999;
    float m_fSideSponsorPercentage = 5.0f;
    int32_t m_iMaxResearchSlot = 4;
    // The starting value of an upgrade a career vehicle's own list does not name.
    int32_t m_iInitialUpgradeValue = 0;
    ZUN::CObjectId m_oCommonUpgradesCategory{"QEL"};
    PilotTierTable m_PilotTierTable;
    CareerCustomPilot m_CareerCustomPilot;
    CareerCustomTeam m_CareerCustomTeam;
    int32_t m_iCareerYear = 2011;
    CareerCategoryList m_CareerCategoryList;
    CareerQELRaceProgramList m_CareerQELRaceProgramList;
    CareerExcludedRaceProgramList m_CareerExcludedRaceProgramList;
    CareerStaffMember m_TeamManager;
    CareerStaffMember m_ChiefEngineer;
    CareerReward m_RewardForNonUnlockableTokens;
    int32_t m_iMaxNumberOfUnlockablePrizes = 0;
    GroupSelectionTable m_MechanincsSelectionTable;
    GroupSelectionTable m_StaffSelectionTable;
    CareerCustomCarData m_DefaultCustomCarData;
    ZUN::CGrowableArray<ZUN::CObjectId> m_aExcludeEventList;
    // Excluded event i; the shared empty id past the end.
    const ZUN::CObjectId& GetExcludedEventAt(size_t i) const
    {
        return i < m_aExcludeEventList.Count() ? m_aExcludeEventList[i] : GetSharedEmptyId();
    }
};

} // namespace DB
