/*
 * Gathers up to three objectives of a career event with their rewards and texts, and copies them
 * into page properties. A caller puts records on the lines with Set, adds amounts with SetReward,
 * and calls Describe before Write or WriteDescription, which only copy what m_lines already holds.
 * A line's record pointer is the switch for the rest: without one, Describe skips the line and
 * Write leaves the page alone. The records belong to the database and are only pointed to here.
 */
#include "game/careerpages/CareerObjectiveSet.h"

#include <algorithm>

#include "game/career/ICareerProgram.h"
#include "game/gamedata/career/CareerObjectiveDescription.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/career/CareerObjectives.h"
#include "libs/db/career/CareerRallyObjective.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/career/CareerStageObjective.h"

const DB::CareerBaseObjective* CareerObjectiveSet::Find(const ICareerProgram& program, const ZUN::CObjectId& kind,
                                                        int32_t index, int32_t sponsorIndex, int32_t level)
{
    const ZUN::CObjectId id = program.GetObjectiveId(kind, index, 0, sponsorIndex, level);
    // An empty id means the programme has no objective for these arguments, so the database is not
    // searched.
    return id.IsEmpty() ? nullptr : DB::FindCareerObjectiveById(id);
}

const DB::CareerBaseObjective* CareerObjectiveSet::SuperSpecialStageObjective()
{
    const DB::CareerObjectives* objectives = DB::GetCareerObjectives();
    // The pointer leads into the database's own objectives record, so the caller must not free it.
    return objectives ? &objectives->m_SSSObjective : nullptr;
}

// Stores the amounts whether or not the line has a record; Write shows them only once it has one.
// The programme fills both through output parameters, reputation before credits.
void CareerObjectiveSet::SetReward(Line line, const ICareerProgram& program, const DB::CareerEvent& event,
                                   const ZUN::CObjectId& kind, int32_t level)
{
    Objective& o = m_lines[line];
    program.GetObjectiveRewards(event.GetId(), kind, level, o.reputation, o.credits);
}

float CareerObjectiveSet::RallyTimeToBeat(const ICareerProgram& program, const DB::CareerEvent& event,
                                          const DB::Rally& rally, float factor)
{
    // The ideal times of the category the check reads: the entered car's, the event's until
    // a car is entered.
    const DB::CareerVehicle* car = DB::FindCareerVehicle(program.GetEventEntry());
    const ZUN::CObjectId& category = car ? car->m_oCategory : event.m_oCategory;
    // A target below nothing cannot be beaten: shown as none.
    return std::max(0.0f, DB::GetScaledRallyIdealTime(rally.GetId(), category, program.IsLongRally(), factor));
}

// Needs the records set first, because each line's type decides which value and driver go into its
// text. A line without a record keeps the description it had.
void CareerObjectiveSet::Describe(const ICareerProgram& program, const DB::CareerEvent& event, const DB::Rally* rally,
                                  int32_t rallyIndex, int32_t sideSponsorIndex, float firstValue, float sideValue)
{
    const DB::IPilot* first = DB::GetPilot(0);
    // The fallback driver for all three texts; with no pilot in the database it is an empty id.
    const ZUN::CObjectId anyDriver = first ? first->GetId() : ZUN::CObjectId();
    if (const DB::CareerBaseObjective* o = m_lines[kFirst].record)
        GameData::DescribeCareerObjective(m_lines[kFirst].description, o->GetId(), firstValue, anyDriver);
    if (const DB::CareerBaseObjective* o = m_lines[kSecond].record) {
        float value = 0.0f;
        // The type test has to come before the static_cast, which checks nothing itself. Without a
        // rally, or without a time to beat, the value stays 0.
        if (o->GetTypeDescriptor()->IsA(DB::CareerRallyObjective::kType) && rally) {
            const auto& r = static_cast<const DB::CareerRallyObjective&>(*o);
            if (r.m_bHasTimeToBeat) value = RallyTimeToBeat(program, event, *rally, r.m_fTimeToBeat);
        }
        GameData::DescribeCareerObjective(m_lines[kSecond].description, o->GetId(), value, anyDriver);
    }
    if (const DB::CareerBaseObjective* o = m_lines[kSide].record) {
        ZUN::CObjectId driver = anyDriver;
        // The stage count is tested because the rival is drawn for m_aStage[0], which an empty
        // rally does not have.
        if (o->GetTypeDescriptor()->IsA(DB::CareerStageObjective::kType) && rally && rally->m_aStage.Count() > 0) {
            const auto& s = static_cast<const DB::CareerStageObjective&>(*o);
            if (s.m_bHasDriverToBeatLevel) {
                // The seed comes from the event type, sponsor index and rally index, so the caller
                // must pass the same indices each time to ask for the same rival.
                const uint32_t seed = program.GetObjectiveValue(event.m_oType, sideSponsorIndex, rallyIndex, 0);
                ZUN::CObjectId rival;
                DB::PickPilotTierDriver(rival, seed, rally->m_aStage[0], event.m_oRoster, s.m_iDriverToBeatLevel);
                // When no rival is drawn, the text falls back to the first pilot instead of an
                // empty id.
                if (!rival.IsEmpty()) driver = rival;
            }
        }
        GameData::DescribeCareerObjective(m_lines[kSide].description, o->GetId(), sideValue, driver);
    }
}

void SetNumberText(Widgets::DataView::WrappedProperty<TextLib::TextEntry>& property, int32_t value)
{
    TextLib::TextEntry text;
    text.SetNumber(value);
    property.Set(text);
}

// Null property pointers are skipped, so a page passes only the ones it has. Without a record the
// properties keep their earlier contents, and a page that is reused must clear them itself.
void CareerObjectiveSet::Write(Line line, Widgets::DataView::WrappedProperty<TextLib::TextEntry>* credits,
                               Widgets::DataView::WrappedProperty<TextLib::TextEntry>* reputation,
                               Widgets::DataView::WrappedProperty<TextLib::TextEntry>* description) const
{
    const Objective& o = m_lines[line];
    if (!o.record) return;
    if (credits) SetNumberText(*credits, o.credits);
    if (reputation) SetNumberText(*reputation, o.reputation);
    if (description) WriteDescription(line, *description);
}

// Unlike Write, this sets the property even without a record, which replaces an earlier
// description with an empty text.
void CareerObjectiveSet::WriteDescription(Line line,
                                          Widgets::DataView::WrappedProperty<TextLib::TextEntry>& description) const
{
    TextLib::TextEntry text;
    if (m_lines[line].record) text.SetText(std::u16string_view(m_lines[line].description));
    description.Set(text);
}

void FormatFinalPosition(const ZUN::CObjectId& eventType, int32_t position, TextLib::TextEntry& out)
{
    // Other event types always take this branch, so their place 6 is written as 6. A tournament's
    // 2 is also a number, while its 4 becomes the SF text, its 6 the QF text, and 9 or 0 the T1
    // text.
    if (!eventType.IsEqual(DB::kTournamentId) || position == 1 || position == 2) out.SetNumber(position);
    else if (position == 3 || position == 4) out.SetFromName("CAREER_TOURNAMENT_POS_SF", 0);
    else if (position >= 5 && position <= 8) out.SetFromName("CAREER_TOURNAMENT_POS_QF", 0);
    else out.SetFromName("CAREER_TOURNAMENT_POS_T1", 0);
}
