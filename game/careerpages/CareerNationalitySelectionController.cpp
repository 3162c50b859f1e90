/*
 * Turns the database's nations into a menu bar and reports the one the player picked.
 * ReadInputPackage remembers the current nation, and OnActivate then collects the ids, finds the
 * row to focus and fills one button per id. Button i shows m_aNations[i], so a row number on the
 * bar is also an index into the vector, and FillOutputPackage uses that to turn m_iFocused into an
 * id.
 */
#include "game/careerpages/CareerNationalitySelectionController.h"

#include "fsm/DataPackage.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

void CareerNationalitySelectionController::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    // Without the member m_oCurrent keeps its value; an empty one matches no nation, so the focus
    // stays on row 0.
    if (!package.HasProperty(kCurrentMember)) return;
    if (const auto* current = static_cast<const ZUN::CObjectId*>(package.GetProperty(kCurrentMember)))
        m_oCurrent = *current;
}

void CareerNationalitySelectionController::OnActivate()
{
    m_aNations.clear();
    int32_t focused = 0;
    for (size_t i = 0; i < DB::GetNationCount(); ++i)
        if (const DB::Nation* nation = DB::GetNation(i)) {
            // The size before the push is the index this nation is about to get. It stays right
            // when a null record is skipped: with record 1 null, record 2 lands at index 1.
            if (!m_oCurrent.IsEmpty() && nation->GetId().IsEqual(m_oCurrent)) focused = int32_t(m_aNations.size());
            m_aNations.push_back(nation->GetId());
        }
    StartList(focused);
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    if (!bar) return;
    bar->Buttons.Resize(m_aNations.size());
    for (size_t i = 0; i < m_aNations.size(); ++i) {
        const DB::Nation* nation = DB::FindNation(m_aNations[i]);
        Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
        button.Text.Set(nation->m_Texts);
        button.Description.Set(nation->m_Texts);
        button.Image.Set(nation->m_szFlagTexture.c_str());
        button.NewObjectVisible.Set(false);
        button.State.Set(CXR_ZOMultiStateObject::kDefault);
        button.Visible.Set(true);
    }
    bar->CommitChanges();
}

void CareerNationalitySelectionController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    if (m_bChosen) builder.AddMember(ZUN::Metadata::Declare<ZUN::CObjectId>(kSelectedMember));
}

void CareerNationalitySelectionController::FillOutputPackage(DataPackage& package)
{
    // The empty test keeps the index below from reaching into an empty vector.
    if (!m_bChosen || m_aNations.empty()) return;
    package.SetValue(kSelectedMember, &m_aNations[size_t(m_iFocused)]);
}
