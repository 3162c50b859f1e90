/*
 * Lists the database's driver numbers on a menu bar and reports which entry was picked.
 * ReadInputPackage has to run before OnActivate for the current number to get the focus, since
 * OnActivate compares each entry with m_iCurrent while it builds m_aNumbers. The bar's rows follow
 * the order of that vector, and the output is a position in it.
 */
#include "game/careerpages/CareerNumberSelectionController.h"

#include "fsm/DataPackage.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

void CareerNumberSelectionController::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    if (!package.HasProperty(kCurrentMember)) return;
    if (const auto* current = static_cast<const int32_t*>(package.GetProperty(kCurrentMember))) m_iCurrent = *current;
}

void CareerNumberSelectionController::OnActivate()
{
    // Starting from an empty vector keeps a second activation from listing the numbers twice.
    m_aNumbers.clear();
    int32_t focused = 0;
    // If the current number occurs more than once, the last match gets the focus.
    for (size_t i = 0; i < DB::GetCareerDriverNumberCount(); ++i)
        if (const DB::CareerDriverNumber* entry = DB::GetCareerDriverNumber(i)) {
            // -1 stands for no number.
            if (m_iCurrent != -1 && entry->m_iNumber == m_iCurrent) focused = int32_t(m_aNumbers.size());
            m_aNumbers.push_back(entry->m_iNumber);
        }
    StartList(focused);
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    if (!bar) return;
    bar->Buttons.Resize(m_aNumbers.size());
    for (size_t i = 0; i < m_aNumbers.size(); ++i) {
        Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
        TextLib::TextEntry number;
        number.SetNumber(m_aNumbers[i]);
        button.Text.Set(number);
        button.Description.Set(TextLib::TextEntry("BALLOON_NUMBER_SELECTION", 0));
        button.NewObjectVisible.Set(false);
        button.State.Set(CXR_ZOMultiStateObject::kDefault);
        button.Visible.Set(true);
    }
    bar->CommitChanges();
}

void CareerNumberSelectionController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    // The member is declared under the same condition that FillOutputPackage tests, so an
    // unconfirmed page hands back no selection.
    if (m_bChosen) builder.AddMember(ZUN::Metadata::Declare<int32_t>(kSelectedMember));
}

void CareerNumberSelectionController::FillOutputPackage(DataPackage& package)
{
    // The value is the position, not the number: with 7, 11 and 23 listed and 11 focused, the
    // package receives 1.
    if (m_bChosen) package.SetValue(kSelectedMember, &m_iFocused);
}
