// Reading the career settings.
#include "libs/db/career/CareerSettings.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

// Fills the career settings and the small records inside them from one XML tree. CareerSettings
// walks the root's children once: plain values go straight into members, single records such as
// the default driver read their own element, and tables are filled through FillEmbeddedList, which
// creates a record for each child bearing the table's record name. Nothing is reset before
// reading, so defaults survive for whatever the file leaves out. Afterwards the exclusion list can
// be queried by event id.
void PilotTier::LoadFromXml(const CXR_XmlElement* element)
{
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIntIfNamed(&m_iLevel, c, u"Level") || XmlReadIntIfNamed(&m_iPercentage, c, u"Percentage");
    });
}

void CareerCategory::LoadFromXml(const CXR_XmlElement* element)
{
    // The key is an attribute of the element, while the upgrade settings id and the completion
    // value are children.
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIdIfNamed(&m_oUpgradeSettings, c, u"UpgradeSettings") ||
            XmlReadIntIfNamed(&m_iCareerCompletionValue, c, u"CareerCompletionValue");
    });
}

// Both numbers are attributes and must be whole: StartReputation="500" gives 500, but "500x" is
// reported as refused and leaves 0.
void GroupSelectionItem::LoadFromXml(const CXR_XmlElement* element)
{
    ReadCareerIntAttribute(&m_iStartReputation, element, u"StartReputation");
    ReadCareerIntAttribute(&m_iNumElements, element, u"NumElements");
}

void CareerCustomPilot::LoadFromXml(const CXR_XmlElement* element)
{
    // Driver and co-driver share one flat element, told apart by the "CoDriver" prefix of the
    // keys. Both gender flags stay false unless the file sets them.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadTextEntryIfNamed(&m_Surname, c, u"Surname") ||
            XmlReadIdIfNamed(&m_oNationality, c, u"Nationality") || XmlReadBoolIfNamed(&m_bIsMan, c, u"IsMan") ||
            XmlReadIntIfNamed(&m_iNumber, c, u"Number") || XmlReadTextEntryIfNamed(&m_CoDriverName, c, u"CoDriverName") ||
            XmlReadTextEntryIfNamed(&m_CoDriverSurname, c, u"CoDriverSurname") ||
            XmlReadIdIfNamed(&m_oCoDriverNationality, c, u"CoDriverNationality") ||
            XmlReadBoolIfNamed(&m_bCoDriverIsMan, c, u"CoDriverIsMan") ||
            XmlReadIdIfNamed(&m_oTyreManufacturer, c, u"TyreManufacturer");
    });
}

void CareerCustomTeam::LoadFromXml(const CXR_XmlElement* element)
{
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadStringIfNamed(&m_szCarPlate, c, u"CarPlate");
    });
}

void CareerCustomCarData::LoadFromXml(const CXR_XmlElement* element)
{
    // The livery and the colours are stored as ids; nothing here looks them up, so an unknown id
    // is not noticed at this point.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIdIfNamed(&m_oLivery, c, u"Livery") || XmlReadIdIfNamed(&m_oPrimaryColor, c, u"PrimaryColor") ||
            XmlReadIdIfNamed(&m_oSecondaryColor, c, u"SecondaryColor") ||
            XmlReadIdIfNamed(&m_oThirdColor, c, u"ThirdColor");
    });
}

void CareerSettings::LoadFromXml(const CXR_XmlElement* root)
{
    ForEachChildElement(root, [&](const CXR_XmlElement* c) {
        // Single values come first, and a match ends the work on this child. An absent element
        // leaves the member's initial value, for instance 7 for the days step and "QEL" for the
        // common upgrades category.
        if (XmlReadIntIfNamed(&m_iUpdatesDaysStep, c, u"UpdatesDaysStep") ||
            XmlReadIntIfNamed(&m_iStartingCredits, c, u"StartingCredits") ||
            XmlReadIntIfNamed(&m_iStartingReputation, c, u"StartingReputation") ||
            XmlReadIdIfNamed(&m_oStartingVehicle, c, u"StartingVehicle") ||
            XmlReadIntIfNamed(&m_iMaxMoney, c, u"MaxMoney") || XmlReadIntIfNamed(&m_iMaxReputation, c, u"MaxReputation") ||
            XmlReadFloatIfNamed(&m_fSideSponsorPercentage, c, u"SideSponsorPercentage") ||
            XmlReadIntIfNamed(&m_iMaxResearchSlot, c, u"MaxResearchSlot") ||
            XmlReadIntIfNamed(&m_iInitialUpgradeValue, c, u"InitialUpgradeValue") ||
            XmlReadIdIfNamed(&m_oCommonUpgradesCategory, c, u"CommonUpgradesCategory"))
            return;
        // Containers and nested records are matched by exact name. A table met twice gains more
        // records in the same package, whereas a nested record met twice is read again into the
        // same object, so fields missing from the second element keep the first one's values. The
        // chief engineer is declared as a CareerStaffMember, so the mechanic's reader has to be
        // called by name; LoadFromXml would look for the staff skill keys. Both selection tables
        // share one type, so their records are named "GroupSelectionItem". Each "ExcludeEventList"
        // element is itself an entry, not a container.
        if (XmlIsExactly(c, u"PilotTierTable")) FillEmbeddedList(m_PilotTierTable, c);
        else if (XmlIsExactly(c, u"CareerCustomPilot")) m_CareerCustomPilot.LoadFromXml(c);
        else if (XmlIsExactly(c, u"CareerCustomTeam")) m_CareerCustomTeam.LoadFromXml(c);
        else if (XmlReadIntIfNamed(&m_iCareerYear, c, u"CareerYear")) return;
        else if (XmlIsExactly(c, u"CareerCategoryList")) FillEmbeddedList(m_CareerCategoryList, c);
        else if (XmlIsExactly(c, u"CareerQELRaceProgramList")) FillEmbeddedList(m_CareerQELRaceProgramList, c);
        else if (XmlIsExactly(c, u"CareerExcludedRaceProgramList")) FillEmbeddedList(m_CareerExcludedRaceProgramList, c);
        else if (XmlIsExactly(c, u"TeamManager")) m_TeamManager.LoadFromXml(c);
        else if (XmlIsExactly(c, u"ChiefEngineer")) m_ChiefEngineer.LoadMechanicFromXml(c);
        else if (XmlIsExactly(c, u"RewardForNonUnlockableTokens")) m_RewardForNonUnlockableTokens.LoadFromXml(c);
        else if (XmlReadIntIfNamed(&m_iMaxNumberOfUnlockablePrizes, c, u"MaxNumberOfUnlockablePrizes")) return;
        else if (XmlIsExactly(c, u"MechanincsSelectionTable")) FillEmbeddedList(m_MechanincsSelectionTable, c);
        else if (XmlIsExactly(c, u"StaffSelectionTable")) FillEmbeddedList(m_StaffSelectionTable, c);
        else if (XmlIsExactly(c, u"DefaultCustomCarData")) m_DefaultCustomCarData.LoadFromXml(c);
        else if (XmlIsExactly(c, u"ExcludeEventList")) XmlAppendIdIfNamed(&m_aExcludeEventList, c, u"ExcludeEventList");
    });
}

bool CareerSettings::IsExcludedEvent(const ZUN::CObjectId& eventId) const
{
    // A linear search in file order that stops at the first equal id; with an empty list no event
    // is excluded.
    for (const ZUN::CObjectId& id : m_aExcludeEventList)
        if (id.IsEqual(eventId)) return true;
    return false;
}

} // namespace DB
