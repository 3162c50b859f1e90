/*
 * Adds titles, two buttons and a waiting count-down to the base's results page. ReceiveData lets
 * the base handle the delivery first, then reads names from the standings and flags from the
 * controller's data. Update steps the count-down.
 */
#include "game/online/views/OL_SpecialStageResultsView.h"

#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"

void OL_SpecialStageResultsView::OnShow()
{
    OL_BaseResultsView::OnShow();
    ShowNavButton(kNavExtra1, false);
}

void OL_SpecialStageResultsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    OL_BaseResultsView::ReceiveData(context);
    const MetadataQuery& standings = GetStandings();
    // The cast does not check the type, so the item must really hold a TextEntry. When it is
    // missing the title is left as it was.
    if (const auto* rally = static_cast<const TextLib::TextEntry*>(standings.GetItemValue("CurrentRallyName", 0));
        rally && m_pTitle)
        m_pTitle->SetText(*rally);
    if (const auto* stage = static_cast<const TextLib::TextEntry*>(standings.GetItemValue("CurrentStageName", 0));
        stage && m_pSubtitle)
        m_pSubtitle->SetText(*stage);
    const MetadataQuery page(context);
    MetadataQuery controller;
    page.Select("Controller", controller);
    ShowNavButton(kNavConfirm, controller.GetItemBool("CanProceed", 0));
    if (controller.GetItemBool("IsPowerStage", 0) && m_pCurrentTitle)
        m_pCurrentTitle->SetText(TextLib::TextEntry(kTitles, kPowerStageTitle));
    ShowNavButton(kNavExtra1, controller.GetItemBool("ShowSectorButton", 0));
    Widgets::Widget* sectors = GetNavButton(kNavExtra1);
    // Either the button or its text may be missing from the movie; both cases end in a null label
    // and are skipped.
    if (auto* label = sectors ? dynamic_cast<Widgets::Label*>(sectors->FindChild("TXT_menu")) : nullptr)
        label->SetTextMode(1);
    UpdateWaitingCountdown(context);
}

void OL_SpecialStageResultsView::Update(float dt)
{
    OL_BaseResultsView::Update(dt);
    m_countdown.Update(dt);
}
