// Readers of the career calendar and reward records.
#include "libs/db/CareerRecords.h"

#include "libs/db/XmlRecordReaders.h"
#include "libs/db/career/CareerReading.h"

namespace DB {

namespace {
// Fills the career records from their XML elements. Each reader takes the key or numbers held in
// attributes first, then walks the child elements and hands each one to the member whose name it
// bears, so children may come in any order and unknown ones are passed over. Members without an
// element keep the defaults of their declaration. Lists grow in file order, and nested records are
// read by their own LoadFromXml. Apart from the records, the only state here is this pointer to
// the replacement source, null at start.
const CareerRecordSource* s_source = nullptr;

} // namespace

// Only the pointer is kept, so the source must outlive its use here: replace it or set null before
// destroying it.
void SetCareerRecordSource(const CareerRecordSource* source) { s_source = source; }
const CareerRecordSource* GetCareerRecordSource() { return s_source; }

// The two numbers are attributes of the element, while tokens are child elements. Reputation="50"
// Credits="1000" with two Token children gives 50, 1000 and a list of two.
void CareerReward::LoadFromXml(const CXR_XmlElement* element)
{
    ReadCareerIntAttribute(&m_iReputation, element, u"Reputation");
    ReadCareerIntAttribute(&m_iCredits, element, u"Credits");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // One element per token; file order becomes the index GetTokenAt takes.
        if (XmlIsExactly(c, u"Token")) XmlAppendIdIfNamed(&m_aTokens, c, u"Token");
    });
}

// The four rewards are members, not pointers, so a kind the element leaves out still exists, with
// 0 reputation, 0 credits and no tokens. A second RallyReward is read into the same member and
// adds its tokens to the first's.
void CareerObjectivesRewards::LoadFromXml(const CXR_XmlElement* element)
{
    ReadCareerIntAttribute(&m_iLevel, element, u"Level");
    ReadCareerIntAttribute(&m_iSponsorMinPopularity, element, u"SponsorMinPopularity");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"ChampionshipReward")) m_ChampionshipReward.LoadFromXml(c);
        else if (XmlIsExactly(c, u"TournamentReward")) m_TournamentReward.LoadFromXml(c);
        else if (XmlIsExactly(c, u"RallyReward")) m_RallyReward.LoadFromXml(c);
        else if (XmlIsExactly(c, u"StageReward")) m_StageReward.LoadFromXml(c);
    });
}

// The array holds bare pointers to records this event owns, so they have to be destroyed here.
// That is also why events can't be copied: two copies would destroy the same records.
CareerEvent::~CareerEvent() { DestroyCareerRecords(m_aObjectivesRewards); }

void CareerEvent::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        // The chain stops at the first reader that recognises the name, and the return spares the
        // element the remaining tests.
        if (XmlReadIdIfNamed(&m_oType, c, u"Type") || XmlReadIdIfNamed(&m_oChampionshipId, c, u"ChampionshipId") ||
            XmlReadIdIfNamed(&m_oRallyId, c, u"RallyId") || XmlReadIdIfNamed(&m_oTournamentId, c, u"TournamentId") ||
            XmlReadIdIfNamed(&m_oRoster, c, u"Roster"))
            return;
        // May occur several times, each adding one id, whereas the single-valued members have room
        // for one only.
        if (XmlIsExactly(c, u"TokenDependency")) {
            XmlAppendIdIfNamed(&m_aTokenDependency, c, u"TokenDependency");
            return;
        }
        if (XmlReadIdIfNamed(&m_oOrganizationRewards, c, u"OrganizationRewards") ||
            XmlReadIdIfNamed(&m_oExtraRewards, c, u"ExtraRewards"))
            return;
        // Each element becomes a separate record owned by the event; its level is in its Level
        // attribute, not in its place in the list.
        if (XmlIsExactly(c, u"ObjectivesRewards")) {
            AppendNewRecord(m_aObjectivesRewards, c);
            return;
        }
        if (XmlReadIdIfNamed(&m_oRespectTable, c, u"RespectTable")) return;
        if (XmlIsExactly(c, u"AllowedVehicles")) {
            FillEmbeddedList(m_AllowedVehicles, c);
            return;
        }
        // The chain is used only for its short circuit and its result is dropped. A name none of
        // the readers knows runs through to the end and changes nothing.
        XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadTextEntryIfNamed(&m_CarCategory, c, u"CarCategory") ||
            XmlReadIntIfNamed(&m_iVisualDifficulty, c, u"VisualDifficulty") ||
            XmlReadFloatIfNamed(&m_fDifficultyMultiplier, c, u"DifficultyMultiplier") ||
            XmlReadStringIfNamed(&m_szPreview, c, u"Preview") || XmlReadStringIfNamed(&m_szPicture, c, u"Picture") ||
            XmlReadIdIfNamed(&m_oCategory, c, u"Category") ||
            XmlReadIntIfNamed(&m_iMinimumReputation, c, u"MinimumReputation") ||
            XmlReadIntIfNamed(&m_iMinimumPR, c, u"MinimumPR") || XmlReadIntIfNamed(&m_iResearchTime, c, u"ResearchTime") ||
            XmlReadBoolIfNamed(&m_bIsManufacturerEvent, c, u"IsManufacturerEvent") ||
            XmlReadBoolIfNamed(&m_bIsOfficialEvent, c, u"IsOfficialEvent");
    });
}

// Events are kept as ids, not pointers, so a programme can be read before the events it lists.
void CareerRaceProgram::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"CareerEvent")) {
            XmlAppendIdIfNamed(&m_aCareerEvent, c, u"CareerEvent");
            return;
        }
        if (XmlReadIntIfNamed(&m_iMinimumReputation, c, u"MinimumReputation")) return;
        if (XmlIsExactly(c, u"TokenDependency")) {
            XmlAppendIdIfNamed(&m_aTokenDependency, c, u"TokenDependency");
            return;
        }
        if (XmlReadTextEntryIfNamed(&m_Name, c, u"Name") || XmlReadTextEntryIfNamed(&m_Description, c, u"Description") ||
            XmlReadStringIfNamed(&m_szIcon, c, u"Icon") || XmlReadStringIfNamed(&m_szPreview, c, u"Preview"))
            return;
        // Read in place into the programme's own reward, so a programme without this element
        // starts with an empty one.
        if (XmlIsNamed(c, u"RewardForStart")) {
            m_RewardForStart.LoadFromXml(c);
            return;
        }
        XmlReadTextEntryIfNamed(&m_CustomUnlockCondition, c, u"CustomUnlockCondition");
    });
}

// The date comes last in the chain and is tried only when no other name matched. Without its
// element, the number of participants stays 16.
void CareerTournament::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIdIfNamed(&m_oTrack, c, u"Track") ||
            XmlReadIntIfNamed(&m_iMaxNumOfPartecipants, c, u"MaxNumOfPartecipants") ||
            XmlReadTextEntryIfNamed(&m_Description, c, u"Description") || XmlReadTextEntryIfNamed(&m_Name, c, u"Name") ||
            XmlReadIntIfNamed(&m_iDifficulty, c, u"Difficulty") || XmlReadStringIfNamed(&m_szPicture, c, u"Picture") ||
            m_Date.ReadElement(c, u"Date");
    });
}

CareerOrganizationRewards::~CareerOrganizationRewards() { DestroyCareerRecords(m_aRewards); }

// Each child of this name is a single reward, not another set. Order matters because rewards are
// picked by index: the third child is index 2.
void CareerOrganizationRewards::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"OrganizationRewards")) AppendNewRecord(m_aRewards, c);
    });
}

// A row has no key. MinPosition 1 and MaxPosition 3 cover finishes 1, 2 and 3; with both left out
// the range is 0 to 0, which no 1-based position meets.
void CareerRespectRow::LoadFromXml(const CXR_XmlElement* element)
{
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIdIfNamed(&m_oUsedManufacturer, c, u"UsedManufacturer") ||
            XmlReadIdIfNamed(&m_oTargetManufacturer, c, u"TargetManufacturer") ||
            XmlReadIntIfNamed(&m_iMinPosition, c, u"MinPosition") || XmlReadIntIfNamed(&m_iMaxPosition, c, u"MaxPosition") ||
            XmlReadIntIfNamed(&m_iRespect, c, u"Respect");
    });
}

CareerRespectTable::~CareerRespectTable() { DestroyCareerRecords(m_aRows); }

// "Respect" has two meanings by depth: under the table it is a whole row, under a row it is the
// amount gained.
void CareerRespectTable::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlIsExactly(c, u"Respect")) AppendNewRecord(m_aRows, c);
    });
}

void CareerKeyRecord::LoadFromXml(const CXR_XmlElement* element) { XmlReadIdAttribute(&m_oId, element, u"Key"); }

// A list that is not named keeps the id "NONE", and the two flags stay false.
void CareerPagesConfig::LoadFromXml(const CXR_XmlElement* element)
{
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        XmlReadIdIfNamed(&m_oMainMenuButtonList, c, u"MainMenuButtonList") ||
            XmlReadBoolIfNamed(&m_bMainMenuShowContent, c, u"MainMenuShowContent") ||
            XmlReadBoolIfNamed(&m_bShowTeamName, c, u"ShowTeamName") ||
            XmlReadIdIfNamed(&m_oShopButtonList, c, u"ShopButtonList") ||
            XmlReadIdIfNamed(&m_oPreRaceButtonList, c, u"PreRaceButtonList") ||
            XmlReadIdIfNamed(&m_oGarageButtonList, c, u"GarageButtonList") ||
            XmlReadIdIfNamed(&m_oEditCarsButtonList, c, u"EditCarsButtonList") ||
            XmlReadIdIfNamed(&m_oOfficeButtonList, c, u"OfficeButtonList");
    });
}

void CareerTutorialStep::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oId, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* c) {
        if (XmlReadIdIfNamed(&m_oDialog, c, u"Dialog") || XmlReadStringIfNamed(&m_szFSMLabel, c, u"FSMLabel") ||
            XmlReadStringIfNamed(&m_szFromState, c, u"FromState") || XmlReadStringIfNamed(&m_szToState, c, u"ToState") ||
            XmlReadIdIfNamed(&m_oNextStepOnTag, c, u"NextStepOnTag") || XmlReadIdIfNamed(&m_oNextStep, c, u"NextStep") ||
            XmlReadBoolIfNamed(&m_bNextStepAfterEvent, c, u"NextStepAfterEvent"))
            return;
        // Read into the step's own member, so a step without this element has a configuration of
        // "NONE" lists.
        if (XmlIsExactly(c, u"PagesConfig")) {
            m_PagesConfig.LoadFromXml(c);
            return;
        }
        XmlReadBoolIfNamed(&m_bIsShopLiveryColorAvailable, c, u"IsShopLiveryColorAvailable");
    });
}

} // namespace DB
