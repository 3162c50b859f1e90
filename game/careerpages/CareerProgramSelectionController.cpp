#include "game/careerpages/CareerProgramSelectionController.h"

#include "game/career/ICareerProgram.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

bool IsUnlocked(const ICareerUnlockableItemsModule* unlocks, const ZUN::CObjectId& programme)
{
    return !unlocks || unlocks->IsItemUnlocked(ICareerUnlockableItemsModule::kRaceProgram, programme);
}

} // namespace

void CareerProgramSelectionController::OnActivate()
{
    TextLib::TextEntry description;
    description.SetFromName("SCROLL_BAR_CAREER_RACE_PROGRAM_SELECTION", 0);
    FrontEnd::ChangeNavBarDescription(description);
    m_programmes.Clear();
    DB::CollectCareerRacePrograms(m_programmes);
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    for (size_t i = 0; program && i < m_programmes.Count(); ++i)
        if (m_programmes[i].IsEqual(program->GetSelectedProgram())) m_focused = i;
    if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>()) {
        bar->Buttons.Clear();
        bar->Buttons.SetChanged(true);
        bar->Buttons.Resize(m_programmes.Count());
        for (size_t i = 0; i < m_programmes.Count(); ++i) {
            const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(m_programmes[i]);
            if (!record) continue;
            Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
            button.Text.GetValue().Assign(record->m_Name);
            button.Text.SetChanged(true);
            button.Description.GetValue().Assign(record->m_Name);
            button.Description.SetChanged(true);
            button.Image.Set(record->m_szIcon.c_str());
            button.State.Set(IsUnlocked(unlocks, m_programmes[i]) ? CXR_ZOMultiStateObject::kDefault
                                                                  : CXR_ZOMultiStateObject::kLocked);
            button.Visible.Set(true);
            button.NewObjectVisible.Set(false);
        }
        bar->InitialFocus.Set(int32_t(m_focused));
        bar->CommitChanges();
    }
    if (ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this)) tutorial->MarkTutorialEnd();
}

void CareerProgramSelectionController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON") || FrontEnd::EventIs(name, "MenuBarItemSelected")) {
        if (value.GetInt() >= 0) m_focused = size_t(value.GetInt());
        return;
    }
    if (!FrontEnd::EventIs(name, "CONFIRM")) return;
    ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (!program || m_focused >= m_programmes.Count()) return;
    const ZUN::CObjectId& chosen = m_programmes[m_focused];
    if (!IsUnlocked(FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this), chosen)) return;
    program->SelectProgram(chosen);
    FrontEnd::FireLabel(*this, "PROGRAM_SELECTED");
}
