/*
 * Turns staff records and the answers of the career modules into the fields of the team pages'
 * rows and panels. FillMember writes what staff and mechanics share, and the fuller variants add
 * their three skills under their own names. Missing input mostly leaves the matching fields as
 * they were, so a reused row can still show earlier values. Nothing is committed here; that is
 * left to the caller that owns the data view.
 */
#include "game/careerpages/CareerTeamMemberFill.h"

#include <deque>
#include <string>

#include "game/career/ICareerCustomCharactersModule.h"
#include "game/career/ICareerCustomTeamModule.h"
#include "game/career/ICareerOffice.h"
#include "game/dataviews/CareerGarageTeamProperties.h"
#include "game/dataviews/CareerTeamMemberModels.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/career/CareerOfficeRecords.h"

namespace CareerTeamMemberFill {

namespace {

const ZUN::CObjectId kOffice("OFFICE");
const ZUN::CObjectId kGarage("GARAGE");

// Needs a custom team; FillTeamTotals tests for one before calling.
void FillTeamName(TextLib::TextEntry& out, const ICareerCustomTeamModule* customTeam)
{
    out.SetText(customTeam->GetTeamName());
}

} // namespace

TextLib::TextEntry Number(int32_t value)
{
    TextLib::TextEntry text;
    text.SetNumber(value);
    return text;
}

// Negative values become 0, since a plain cast would turn -1 into 4294967295.
uint32_t Level(int32_t value) { return value < 0 ? 0u : uint32_t(value); }

// The part common to staff and mechanics. The level is the plain sum of the three skills, so 3, 5
// and 2 show as 10.
void FillMember(DataView::CareerTeamMember& row, const DB::CareerStaffMember& record)
{
    // The short name where the record has one.
    const bool shortName = !record.m_ShortName.GetId().IsEmpty() || record.m_ShortName.HasLiteralText();
    row.Name.Set(shortName ? record.m_ShortName : record.m_Name);
    row.Gender.Set(TextLib::TextEntry(record.m_bIsMale ? "MALE" : "FEMALE", 0));
    row.IconGender.Set(record.m_bIsMale ? "icon_male" : "icon_female");
    // An unknown nationality leaves the flag the row had before.
    if (const DB::Nation* nation = DB::FindNation(record.m_oNationality))
        row.NationalityFlag.Set(nation->m_szFlagTexture.c_str());
    row.Level.Set(Number(record.m_iFirstSkill + record.m_iSecondSkill + record.m_iThirdSkill));
}

void FillStaffMember(DataView::CareerStaffMember& row, const DB::CareerStaffMember& record)
{
    FillMember(row, record);
    row.PRLevel.Set(Level(record.m_iFirstSkill));
    row.NegotiationLevel.Set(Level(record.m_iSecondSkill));
    row.EfficiencyLevel.Set(Level(record.m_iThirdSkill));
}

// The record's three skill columns are the same ones FillStaffMember reads; only the row's fields
// differ, so a mechanic's first skill counts as research where a staff member's counts as PR.
void FillMechanic(DataView::CareerMechanic& row, const DB::CareerStaffMember& record)
{
    FillMember(row, record);
    row.ResearchLevel.Set(Level(record.m_iFirstSkill));
    row.DevelopmentLevel.Set(Level(record.m_iSecondSkill));
    row.AbilityLevel.Set(Level(record.m_iThirdSkill));
}

namespace {

// A team's panel of the office or the garage: its name (with the custom team) and its three
// skill totals with their sum, each into the panel's own fields.
template <typename Team, typename Field>
void FillTeamTotals(Team& team, const ICareerOffice& office, const ICareerCustomTeamModule* customTeam,
                    const ZUN::CObjectId& part, Field Team::*first, Field Team::*second, Field Team::*third)
{
    // Without the custom team the panel keeps its name, and the totals are still filled.
    if (customTeam) {
        TextLib::TextEntry name;
        FillTeamName(name, customTeam);
        team.Name.Set(name);
    }
    (team.*first).Set(Level(office.GetSkillTotal1(part)));
    (team.*second).Set(Level(office.GetSkillTotal2(part)));
    (team.*third).Set(Level(office.GetSkillTotal3(part)));
    team.OverallLevel.Set(Number(office.GetOverallSkill(part)));
}

} // namespace

void FillGarageTeamProperties(DataView::CareerGarageTeamProperties& team, const ICareerOffice* office,
                              const ICareerCustomTeamModule* customTeam)
{
    using T = DataView::CareerGarageTeamProperties;
    // The member pointers tell the shared template which fields take the first, second and third
    // total; their order must match the skill order used for single members. A null office leaves
    // the panel untouched.
    if (office) FillTeamTotals(team, *office, customTeam, kGarage, &T::ResearchLevel, &T::DevelopmentLevel, &T::AbilityLevel);
}

void FillOfficeTeamProperties(DataView::CareerOfficeTeamProperties& team, const ICareerOffice* office,
                              const ICareerCustomTeamModule* customTeam)
{
    using T = DataView::CareerOfficeTeamProperties;
    if (office) FillTeamTotals(team, *office, customTeam, kOffice, &T::PRLevel, &T::NegotiationLevel, &T::EfficiencyLevel);
}

// Gives the button response for a slot, building the missing ones up to it: a first call with 2
// makes the strings for 0, 1 and 2 and returns "HIRE_CHANGE_2". Entries are never removed, so a
// row may go on holding the pointer.
const char* HireChangeResponse(uint32_t slot)
{
    // A deque keeps every string where it was made while later ones are added.
    static std::deque<std::string> responses;
    while (responses.size() <= slot) responses.push_back("HIRE_CHANGE_" + std::to_string(responses.size()));
    return responses[slot].c_str();
}

// For the people the player customises: the level comes from the record, while name, gender and
// flag come from the characters module. Either may be null, and its part of the row is then
// skipped.
void FillCharacter(DataView::CareerTeamMember& row, const ICareerCustomCharactersModule* characters, int32_t person,
                   const DB::CareerStaffMember* record)
{
    if (record) row.Level.Set(Number(record->m_iFirstSkill + record->m_iSecondSkill + record->m_iThirdSkill));
    if (!characters) return;
    const auto who = ICareerCustomCharactersModule::Person(person);
    TextLib::TextEntry name;
    name.SetText(characters->GetName(who));
    row.Name.Set(name);
    const bool male = characters->IsMale(who);
    row.Gender.Set(TextLib::TextEntry(male ? "MALE" : "FEMALE", 0));
    row.IconGender.Set(male ? "icon_male" : "icon_female");
    if (const DB::Nation* nation = DB::FindNation(characters->GetNationality(who)))
        row.NationalityFlag.Set(nation->m_szFlagTexture.c_str());
}

void FillMemberSlot(DataView::CareerDynamicTeamMember& row, uint32_t slot, bool locked, bool empty,
                    const DB::CareerStaffMember* record, int32_t requiredReputation)
{
    DataView::CareerTeamResourceSlot& panels = row.Slot.GetRecord();
    // Exactly one of the three panels is visible. Locked wins over empty: a slot both locked and
    // empty shows the locked panel alone.
    panels.EmptySlotInfoVisible.Set(empty && !locked);
    panels.FilledSlotInfoVisible.Set(!empty && !locked);
    panels.LockedSlotInfoVisible.Set(locked);
    row.Slot.SetChanged(true);
    row.UnlockedSlotInfoVisible.Set(!locked);
    // A locked slot with a negative required reputation is hidden altogether; with 0 or more it is
    // shown along with its condition.
    row.Shown.Set(!locked || requiredReputation >= 0);
    if (locked) {
        row.BtnResponse.Set("NORESPONSE");
        TextLib::TextEntry condition("CAREER_PROGRAM_UNLOCKING_CONDITION_REP", 0);
        condition.SetParamUInt(u"REQ_REPUTATION", uint32_t(DB::GetCareerReputationLevel(requiredReputation)));
        panels.UnlockingCondition.Set(condition);
        // A locked slot gets no hire response, no action text and no member.
        return;
    }
    row.BtnResponse.Set(HireChangeResponse(slot));
    row.AvailableAction.Set(TextLib::TextEntry(empty ? "CAREER_HIRE_BALOON" : "CAREER_CHANGE_BALOON", 0));
    // An empty slot's member fields keep their old values, but the filled panel that goes with
    // them is hidden above.
    if (!empty && record) FillMember(row, *record);
}

} // namespace CareerTeamMemberFill
