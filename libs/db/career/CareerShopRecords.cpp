// Readers of the career shop, sponsor and team records.
#include "libs/db/career/CareerShopRecords.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

namespace {
// A token list child, by its exact name.
bool AppendToken(ZUN::CGrowableArray<ZUN::CObjectId>& tokens, const CXR_XmlElement* c, const char16_t* name)
{
    // False lets the caller's chain of readers go on to the next key.
    if (!XmlIsExactly(c, name)) return false;
    // The result of the append is not passed on: once the name matches, the child counts as
    // handled and no later reader sees it.
    XmlAppendIdIfNamed(&tokens, c, name);
    return true;
}
} // namespace

void CareerUpgradeValue::LoadFromXml(const CXR_XmlElement* element)
{
    // The pair carries no key of its own; a vehicle holds these records in its default upgrade
    // list.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIdIfNamed(&m_oUpgrade, c, u"Upgrade") || XmlReadIntIfNamed(&m_iValue, c, u"Value");
    });
}

CareerVehicle::~CareerVehicle()
{
    // The upgrade values were created one by one while reading and belong to the vehicle. The
    // token list holds ids by value and needs no such step.
    DestroyCareerRecords(m_aDefaultUpgradeValue);
}

void CareerVehicle::LoadFromXml(const CXR_XmlElement* element)
{
    // "Key" is the id of this career entry; the "VehicleKey" child is a separate id kept in
    // m_oVehicleKey.
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // AppendToken sits in the chain like the other readers, so repeated "TokenDependency"
        // children each add an id: two such elements give two entries, where a repeated "Prize" is
        // read into the same member again.
        if (XmlReadIdIfNamed(&m_oVehicleKey, c, u"VehicleKey") || XmlReadIntIfNamed(&m_iPrize, c, u"Prize") ||
            XmlReadIntIfNamed(&m_iMinimumReputation, c, u"MinimumReputation") ||
            XmlReadIdIfNamed(&m_oCategory, c, u"Category") || AppendToken(m_aTokenDependency, c, u"TokenDependency"))
            return;
        // Creating an owned sub-record is a separate step between the two chains, and the return
        // keeps the child from being offered to the readers below.
        if (XmlIsExactly(c, u"DefaultUpgradeValue")) {
            AppendNewRecord(m_aDefaultUpgradeValue, c);
            return;
        }
        XmlReadStringIfNamed(&m_szPreview, c, u"Preview") || XmlReadStringIfNamed(&m_szIcon, c, u"Icon") ||
            XmlReadTextEntryIfNamed(&m_CustomUnlockCondition, c, u"CustomUnlockCondition");
    });
}

void CareerColor::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    // The four one-letter keys are read as separate integers into the members of the same letter.
    // Price, reputation, tokens and unlock text use the same keys as a livery, so a change to
    // those keys concerns both readers.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadIntIfNamed(&m_iA, c, u"A") ||
            XmlReadIntIfNamed(&m_iR, c, u"R") || XmlReadIntIfNamed(&m_iG, c, u"G") || XmlReadIntIfNamed(&m_iB, c, u"B") ||
            XmlReadIntIfNamed(&m_iPrize, c, u"Prize") ||
            XmlReadIntIfNamed(&m_iMinimumReputation, c, u"MinimumReputation") ||
            AppendToken(m_aTokenDependency, c, u"TokenDependency") || XmlReadStringIfNamed(&m_szIcon, c, u"Icon") ||
            XmlReadTextEntryIfNamed(&m_CustomUnlockCondition, c, u"CustomUnlockCondition");
    });
}

void CareerLivery::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    // Children may come in any order, as each is matched by name. "Icon" and "SmallIcon" are
    // distinct keys with their own members.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadIntIfNamed(&m_iPrize, c, u"Prize") ||
            XmlReadIntIfNamed(&m_iMinimumReputation, c, u"MinimumReputation") ||
            AppendToken(m_aTokenDependency, c, u"TokenDependency") || XmlReadStringIfNamed(&m_szIcon, c, u"Icon") ||
            XmlReadStringIfNamed(&m_szSmallIcon, c, u"SmallIcon") ||
            XmlReadIntIfNamed(&m_iNumberOfPaints, c, u"NumberOfPaints") ||
            XmlReadTextEntryIfNamed(&m_CustomUnlockCondition, c, u"CustomUnlockCondition");
    });
}

void CareerSponsor::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    // Two id lists are built here through the same helper: the name passed to AppendToken decides
    // whether an id joins the token dependencies or the hidden objectives. Either may be repeated
    // or left out, and without elements of that name nothing is added to the list.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadStringIfNamed(&m_szIcon, c, u"Icon") ||
            XmlReadStringIfNamed(&m_szImage, c, u"Image") || XmlReadBoolIfNamed(&m_bSimultaneous, c, u"Simultaneous") ||
            XmlReadFloatIfNamed(&m_fXpMultiplier, c, u"XpMultiplier") ||
            XmlReadIntIfNamed(&m_iMinimumPR, c, u"MinimumPR") || XmlReadIntIfNamed(&m_iResearchTime, c, u"ResearchTime") ||
            XmlReadIntIfNamed(&m_iInitialLevel, c, u"InitialLevel") ||
            AppendToken(m_aTokenDependency, c, u"TokenDependency") ||
            AppendToken(m_aHiddenObjectives, c, u"HiddenObjectives") ||
            XmlReadBoolIfNamed(&m_bHasRallyFansAwards, c, u"HasRallyFansAwards");
    });
}

void CareerSponsorLevel::LoadFromXml(const CXR_XmlElement* element)
{
    // A level is the pair of its number and its XP, both given as children; no id is read for it.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIntIfNamed(&m_iLevel, c, u"Level") || XmlReadIntIfNamed(&m_iXP, c, u"XP");
    });
}

void CareerTeamLogo::LoadFromXml(const CXR_XmlElement* element)
{
    // The id is an attribute, the name and image are children; the image is kept as a string and
    // no picture is loaded here.
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadStringIfNamed(&m_szImage, c, u"Image");
    });
}

void CareerDriverNumber::LoadFromXml(const CXR_XmlElement* element)
{
    // The number is a child element rather than the text of the record itself, so a value written
    // directly inside the record is not picked up.
    ForEachChildElement(element, [&](const CXR_XmlElement* c) { XmlReadIntIfNamed(&m_iNumber, c, u"Number"); });
}

void CareerQELTeamInfo::LoadFromXml(const CXR_XmlElement* element)
{
    // Two ids come from attributes, the team's own and its vehicle's, while the sponsor id is a
    // child. Moving "Vehicle" into a child element would leave m_oVehicle unread, since the loop
    // below does not look for that name.
    XmlReadIdAttribute(&m_oId, element, u"Key");
    XmlReadIdAttribute(&m_oVehicle, element, u"Vehicle");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIdIfNamed(&m_oSponsor, c, u"Sponsor") || XmlReadStringIfNamed(&m_szLogo, c, u"Logo") ||
            XmlReadIntIfNamed(&m_iMinimumReputation, c, u"MinimumReputation") ||
            XmlReadIntIfNamed(&m_iMinimumRespect, c, u"MinimumRespect");
    });
}

} // namespace DB
