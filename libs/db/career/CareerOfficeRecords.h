// The career office and garage: staff the office hires and mechanics the garage hires, car
// upgrades with their levels and the upgrades of each car category, research slots that
// skill points open, the employee slots reputation opens, and the reputation levels.
#pragma once
#include <cstdint>

#include "libs/db/TDataContentList.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

namespace DB {

// A person the player can hire. Staff members and mechanics share the record; the three
// middle skills carry other keys for each ("PR", "Negotiation", "Efficiency" for staff,
// "Research", "Development", "Ability" for mechanics), and each reader knows only its own.
class CareerStaffMember {
public:
    // The staff member's reader.
    void LoadFromXml(const CXR_XmlElement* element);
    void LoadMechanicFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }

    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Surname;
    TextLib::TextEntry m_ShortName;
    bool m_bIsMale = true;
    ZUN::CObjectId m_oNationality;
    // Reputation the career needs before the person can be hired.
    int32_t m_iMinimumReputation = 0;
    // PR or research, negotiation or development, efficiency or ability.
    int32_t m_iFirstSkill = 0;
    int32_t m_iSecondSkill = 0;
    int32_t m_iThirdSkill = 0;
    int32_t m_iCost = 0;

private:
    void Read(const CXR_XmlElement* element, const char16_t* first, const char16_t* second, const char16_t* third);
};

// The records of the mechanics' list: a staff record read with the mechanic's keys.
class CareerMechanic : public CareerStaffMember {
public:
    void LoadFromXml(const CXR_XmlElement* element) { LoadMechanicFromXml(element); }
};

struct CareerUpgrade {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    TextLib::TextEntry m_Name;
    TextLib::TextEntry m_Info;
    TextLib::TextEntry m_Description;
    ZUN::TString m_szIcon;
};

struct CareerUpgradeLevel {
    void LoadFromXml(const CXR_XmlElement* element);
    int32_t m_iLevel = 0;
    int32_t m_iUnlockSkillPoint = 0;
    int32_t m_iResearchTime = 0;
    int32_t m_iCost = 0;
};

// The levels of one upgrade.
class CareerUpgradeLevels {
public:
    CareerUpgradeLevels() = default;
    ~CareerUpgradeLevels();
    CareerUpgradeLevels(const CareerUpgradeLevels&) = delete;
    CareerUpgradeLevels& operator=(const CareerUpgradeLevels&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CObjectId m_oUpgrade;
    ZUN::CGrowableArray<CareerUpgradeLevel*> m_aLevels;
};

// The upgrades offered to the cars of a category; the category is the record's id.
struct CareerCategoryUpgrade {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oCategory; }
    ZUN::CObjectId m_oCategory;
    // Upgrade-levels records.
    ZUN::CGrowableArray<ZUN::CObjectId> m_aUpgrades;
};

struct CareerResearchSlot {
    void LoadFromXml(const CXR_XmlElement* element);
    int32_t m_iSkillPoint = 0;
    // Research slots open from that many skill points on.
    int32_t m_iAvailableSlotNumber = 0;
};

// The research slots of the office or of the garage ("OFFICE", "GARAGE").
class CareerResearchSlots {
public:
    CareerResearchSlots() = default;
    ~CareerResearchSlots();
    CareerResearchSlots(const CareerResearchSlots&) = delete;
    CareerResearchSlots& operator=(const CareerResearchSlots&) = delete;
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::CObjectId m_oId;
    ZUN::CGrowableArray<CareerResearchSlot*> m_aSlots;
};

// How many employees the office or garage holds from a reputation on.
struct CareerEmployeeSlots {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return GetSharedEmptyId(); }
    int32_t m_iQuantity = 0;
    int32_t m_iMinimumReputation = 0;
};

struct CareerReputationLevel {
    void LoadFromXml(const CXR_XmlElement* element);
    const ZUN::CObjectId& GetId() const { return GetSharedEmptyId(); }
    int32_t m_iReputation = 0;
    int32_t m_iLevel = 0;
};

class CareerGarageSlotsTable : public TDataContentList<CareerEmployeeSlots> {
public:
    CareerGarageSlotsTable() : TDataContentList(u"CareerGarageSlots") {}
};

// The office's employee slots, holding the garage's.
class CareerOfficeSlotsTable : public TDataContentList<CareerEmployeeSlots> {
public:
    CareerOfficeSlotsTable() : TDataContentList(u"CareerOfficeSlots") {}
    // Reads the root of the employee-slots file: each "CareerOfficeSlotsTable" child adds to
    // the office table, each "CareerGarageSlotsTable" child to the garage table.
    void LoadEmployeeSlots(const CXR_XmlElement* root);
    CareerGarageSlotsTable m_GarageSlots;
};

} // namespace DB
