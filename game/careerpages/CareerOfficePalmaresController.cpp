/*
 * Shows what the career has achieved in a race programme. FillProgram writes one programme's
 * details and finished events into the palmares data view, and its callers here add the title and
 * commit. OnActivate picks the mode first: the season recap fills the selected programme and
 * stops, while the list mode collects programme ids into m_aPrograms, builds one menu bar button
 * per id and shows the first. HandleAction then passes the selected button's index to ShowProgram,
 * so the buttons and m_aPrograms must keep the same order.
 */
#include "game/careerpages/CareerOfficePalmaresController.h"

#include "game/career/ICareerProgram.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerObjectiveSet.h"
#include "game/dataviews/CareerOfficePalmaresDataView.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

// Writes nothing when a module or the programme's record is missing, so the view keeps what it
// had. The fields are set but not committed; both callers do that after their title.
void CareerOfficePalmaresController::FillProgram(DataView::CareerOfficePalmaresDataView& data,
                                                  const ZUN::CObjectId& program) const
{
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    const ICareerProgram* programs = FrontEnd::GetModule<ICareerProgram>(*this);
    const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(program);
    if (!unlocks || !programs || !record) return;
    const bool unlocked = unlocks->IsItemUnlocked(ICareerUnlockableItemsModule::kRaceProgram, program);
    data.ProgramInfoLockVisible.Set(!unlocked);
    data.ProgramInfoImage.Set(record->m_szIcon.c_str());
    TextLib::TextEntry number;
    number.SetNumber(int32_t(DB::GetCareerRaceProgramIndex(program)));
    data.ProgramInfoNum.Set(number);
    data.ProgramInfoName.Set(record->m_Name);
    data.ProgramInfoDescription.Set(record->m_Description);
    size_t row = 0;
    // A locked programme skips this loop, so row stays 0 and the last loop hides every line.
    for (size_t i = 0; unlocked && i < record->m_aCareerEvent.Count(); ++i) {
        int32_t position = 0;
        const DB::CareerEvent* event = DB::FindCareerEvent(record->m_aCareerEvent[i]);
        if (!event || !programs->GetPalmaresResult(event->GetId(), position)) continue;
        // The row advances only for events with a result, so the lines have no gaps: results for
        // events 0 and 2 of three land in rows 0 and 1.
        if (row >= data.Events.GetCount()) data.Events.Resize(row + 1);
        DataView::CareerRaceProgramEventPalmares& line = data.Events.Row(row++);
        // The stored position counts from 0: position 0 is place 1 and gets the gold cup, position
        // 3 is place 4 and shows its place text without a cup.
        const int32_t place = position + 1;
        line.Visible.Set(true);
        line.EventName.Set(event->m_Name);
        line.GoldCup.Set(place == 1);
        line.SilverCup.Set(place == 2);
        line.BronzeCup.Set(place == 3);
        line.PositionVisible.Set(place >= 4);
        TextLib::TextEntry text;
        FormatFinalPosition(event->m_oType, place, text);
        line.Position.Set(text);
    }
    // Lines left over from a programme with more results would otherwise stay on show.
    for (; row < data.Events.GetCount(); ++row) data.Events.Row(row).Visible.Set(false);
}

void CareerOfficePalmaresController::OnActivate()
{
    const ICareerProgram* programs = FrontEnd::GetModule<ICareerProgram>(*this);
    auto* data = FrontEnd::ExistingDataView<DataView::CareerOfficePalmaresDataView>();
    if (!programs || !FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this) || !data) return;
    ZUN::GVariant recap;
    m_bIsSeasonRecapPage = GetParameter("IsSeasonRecapPage", recap) && recap.GetBool();
    if (m_bIsSeasonRecapPage) {
        FillProgram(*data, programs->GetSelectedProgram());
        data->ProgramResultsTitle.Set(TextLib::TextEntry("CAREER_OFFICE_PALMARES_RECAP_TITLE", 0));
        data->CommitChanges();
        FrontEnd::ChangeNavBarDescription(TextLib::TextEntry("SCROLL_BAR_CAREER_SEASON_RECAP", 0));
        return;
    }
    // Without this, a second activation of the same object would append the ids again.
    m_aPrograms.clear();
    for (size_t i = 0; i < DB::GetCareerRaceProgramCount(); ++i)
        if (const DB::CareerRaceProgram* program = DB::GetCareerRaceProgram(i))
            if (!DB::IsExcludedCareerRaceProgram(program->GetId())) m_aPrograms.push_back(program->GetId());
    if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>()) {
        bar->Buttons.Resize(m_aPrograms.size());
        for (size_t i = 0; i < m_aPrograms.size(); ++i) {
            const DB::CareerRaceProgram* program = DB::FindCareerRaceProgram(m_aPrograms[i]);
            Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
            button.Text.Set(program->m_Name);
            button.Description.Set(program->m_Name);
            button.Image.Set(program->m_szIcon.c_str());
            button.State.Set(CXR_ZOMultiStateObject::kDefault);
            button.Visible.Set(true);
            button.NewObjectVisible.Set(false);
        }
        bar->InitialFocus.Set(0);
        bar->CurrentFocus.Set(0);
        bar->CommitChanges();
    }
    ShowProgram(0);
    FrontEnd::ChangeNavBarDescription(TextLib::TextEntry("SCROLL_BAR_CAREER_PALMARES_SELECTION", 0));
}

// The index counts in m_aPrograms, so with an empty list even ShowProgram(0) stops at the range
// test. The negative test comes before the cast, which would turn -1 into a huge size_t.
void CareerOfficePalmaresController::ShowProgram(int32_t index)
{
    auto* data = FrontEnd::ExistingDataView<DataView::CareerOfficePalmaresDataView>();
    if (!data || index < 0 || size_t(index) >= m_aPrograms.size()) return;
    FillProgram(*data, m_aPrograms[size_t(index)]);
    data->ProgramResultsTitle.Set(TextLib::TextEntry("CAREER_OFFICE_PALMARES_TITLE", 0));
    data->CommitChanges();
    GetControllerAction(ZUN::CObjectId("CareerProgramPageScroll"), ZUN::CObjectId("CareerProgramPageController"))(
        {ZUN::GVariant::FromInt(index)});
}

void CareerOfficePalmaresController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        if (!m_bIsSeasonRecapPage) ShowProgram(value.GetInt());
    } else if (FrontEnd::EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
}
