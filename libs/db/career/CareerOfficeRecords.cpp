// Readers of the career office and garage records.
#include "libs/db/career/CareerOfficeRecords.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

// Turns the XML elements of office and garage data into records. Each reader takes the record's
// own attributes, its children or both, and passes a child along a chain of named readers until
// one accepts it; a child that none accepts is skipped, and a field whose element is absent keeps
// its default. Records with sub-records append them as owned pointers and free them in their
// destructors. Staff and mechanics share one reader that differs in three key names.
void CareerStaffMember::LoadFromXml(const CXR_XmlElement* element)
{
    Read(element, u"PR", u"Negotiation", u"Efficiency");
}

void CareerStaffMember::LoadMechanicFromXml(const CXR_XmlElement* element)
{
    Read(element, u"Research", u"Development", u"Ability");
}

// The three names decide which elements fill the skill members: a mechanic's "Research" lands in
// m_iFirstSkill, where a staff member's "PR" would go. A "PR" child in a mechanic's element
// matches nothing and is skipped.
void CareerStaffMember::Read(const CXR_XmlElement* element, const char16_t* first, const char16_t* second,
                             const char16_t* third)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadTextEntryIfNamed(&m_Surname, c, u"Surname") ||
            XmlReadTextEntryIfNamed(&m_ShortName, c, u"ShortName") || XmlReadBoolIfNamed(&m_bIsMale, c, u"IsMale") ||
            XmlReadIdIfNamed(&m_oNationality, c, u"Nationality") ||
            XmlReadIntIfNamed(&m_iMinimumReputation, c, u"MinimumReputation") ||
            XmlReadIntIfNamed(&m_iFirstSkill, c, first) || XmlReadIntIfNamed(&m_iSecondSkill, c, second) ||
            XmlReadIntIfNamed(&m_iThirdSkill, c, third) || XmlReadIntIfNamed(&m_iCost, c, u"Cost");
    });
}

void CareerUpgrade::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadTextEntryIfNamed(&m_Info, c, u"Info") ||
            XmlReadTextEntryIfNamed(&m_Description, c, u"Description") || XmlReadStringIfNamed(&m_szIcon, c, u"Icon");
    });
}

void CareerUpgradeLevel::LoadFromXml(const CXR_XmlElement* element)
{
    // The level number is an attribute while the costs are child elements. A number beyond 32 bits
    // is clamped, so "3000000000" is stored as 2147483647.
    ReadCareerIntAttribute(&m_iLevel, element, u"Level");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIntIfNamed(&m_iUnlockSkillPoint, c, u"UnlockSkillPoint") ||
            XmlReadIntIfNamed(&m_iResearchTime, c, u"ResearchTime") || XmlReadIntIfNamed(&m_iCost, c, u"Cost");
    });
}

// The array holds plain pointers, so the levels must be freed here; this is also why the class
// cannot be copied, as two copies would free the same levels.
CareerUpgradeLevels::~CareerUpgradeLevels() { DestroyCareerRecords(m_aLevels); }

void CareerUpgradeLevels::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // A record has two ids: "Key" names the record itself, "Upgrade" names the upgrade its
        // levels belong to.
        if (XmlReadIdIfNamed(&m_oUpgrade, c, u"Upgrade")) return;
        if (XmlIsExactly(c, u"Level")) AppendNewRecord(m_aLevels, c);
    });
}

void CareerCategoryUpgrade::LoadFromXml(const CXR_XmlElement* element)
{
    // No key attribute is read: GetId answers with the "Category" child, so the record has no id
    // of its own until that child is met. Repeated "Upgrade" children add to the list, while a
    // repeated "Category" is read into the same member.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlReadIdIfNamed(&m_oCategory, c, u"Category")) return;
        if (XmlIsExactly(c, u"Upgrade")) XmlAppendIdIfNamed(&m_aUpgrades, c, u"Upgrade");
    });
}

void CareerResearchSlot::LoadFromXml(const CXR_XmlElement* element)
{
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIntIfNamed(&m_iSkillPoint, c, u"SkillPoint") ||
            XmlReadIntIfNamed(&m_iAvailableSlotNumber, c, u"AvailableSlotNumber");
    });
}

CareerResearchSlots::~CareerResearchSlots() { DestroyCareerRecords(m_aSlots); }

void CareerResearchSlots::LoadFromXml(const CXR_XmlElement* element)
{
    // The id comes from the attribute "Id" here, not from "Key" as in the upgrade records.
    XmlReadIdAttribute(&m_oId, element, u"Id");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"Slot")) AppendNewRecord(m_aSlots, c);
    });
}

void CareerEmployeeSlots::LoadFromXml(const CXR_XmlElement* element)
{
    // Both values are attributes, read independently: if one is missing or not a whole number it
    // stays 0 and the other is still taken.
    ReadCareerIntAttribute(&m_iQuantity, element, u"Quantity");
    ReadCareerIntAttribute(&m_iMinimumReputation, element, u"MinimumReputation");
}

void CareerReputationLevel::LoadFromXml(const CXR_XmlElement* element)
{
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIntIfNamed(&m_iReputation, c, u"Reputation") || XmlReadIntIfNamed(&m_iLevel, c, u"Level");
    });
}

void CareerOfficeSlotsTable::LoadEmployeeSlots(const CXR_XmlElement* root)
{
    // The office table is this object itself and the garage table is its member, so one pass over
    // the root fills both. Within the containers, the records must be named "CareerOfficeSlots"
    // and "CareerGarageSlots", the names given to the list constructors.
    ForEachChildElement(root, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"CareerOfficeSlotsTable")) FillEmbeddedList(*this, c);
        else if (XmlIsExactly(c, u"CareerGarageSlotsTable")) FillEmbeddedList(m_GarageSlots, c);
    });
}

} // namespace DB
