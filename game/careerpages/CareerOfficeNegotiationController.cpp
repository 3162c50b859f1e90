/*
 * Runs an office negotiation page from list to start. OnActivate builds m_aItems and mirrors it
 * row by row on the menu bar, so one index names the same item in the list, on the bar and in the
 * strip. Focus events go through FocusItem, which refreshes the detail, strip and bottom bar;
 * selection and confirm go through StartNegotiation. Subclasses supply the kind, names, pictures
 * and detail. Separately, Update counts down to the content's clip.
 */
#include "game/careerpages/CareerOfficeNegotiationController.h"

#include <string>

#include "game/career/ICareerOffice.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

// Used for the free slot count, the duration and the start alike, so the slots checked belong to
// the same department as the one the research starts in.
const ZUN::CObjectId kNegotiationDepartment("OFFICE");

} // namespace

int32_t CareerOfficeNegotiationController::GetFreeSlotCount() const
{
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    // A missing office reads as no free slot, which hides the confirm button and refuses a start.
    return office ? office->GetFreeResearchSlotCount(kNegotiationDepartment) : 0;
}

TextLib::TextEntry CareerOfficeNegotiationController::GetDurationText(const ZUN::CObjectId& item) const
{
    TextLib::TextEntry text("CAREER_OFFICE_NEGOTIATION_DURATION", 0);
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    text.SetParamInt(u"DURATION", office ? office->GetResearchDuration(kNegotiationDepartment, GetKind(), item, ZUN::CObjectId()) : 0);
    return text;
}

TextLib::TextEntry CareerOfficeNegotiationController::GetFreeSlotsText() const
{
    TextLib::TextEntry text("CAREER_NEGOTIATION_SLOT", 0);
    text.SetParamInt(u"N", GetFreeSlotCount());
    return text;
}

void CareerOfficeNegotiationController::RestartAnimation()
{
    // Holds the clip at frame 0 while Update counts the delay. A restart during the wait begins
    // the full delay again.
    GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(GetContentPage()))(
        {ZUN::GVariant::FromText(GetClip()), ZUN::GVariant::FromInt(0)});
    m_fSwapTimer = 0.0f;
    m_bSwapPending = true;
}

void CareerOfficeNegotiationController::Update(float dt)
{
    if (!m_bSwapPending) return;
    m_fSwapTimer += dt;
    // With steps of 0.4 s the timer reads 0.4, 0.8, then 1.2, so the clip plays on the third
    // update, the first to reach kSwapDelay.
    if (m_fSwapTimer < kSwapDelay) return;
    // Cleared before playing, so the clip starts once per request and later updates return at the
    // top.
    m_bSwapPending = false;
    GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(GetContentPage()))(
        {ZUN::GVariant::FromText(GetClip()), ZUN::GVariant::FromInt(1)});
    GetPageAction(ZUN::CObjectId("PlayAction"), ZUN::CObjectId(GetContentPage()))({ZUN::GVariant::FromText(GetClip())});
}

void CareerOfficeNegotiationController::OnActivate()
{
    // Old entries and focus go first, so a return to the page without its modules shows an empty
    // list rather than the previous one.
    m_aItems.clear();
    m_iFocused = -1;
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    if (office && unlocks) m_aItems = CareerNegotiationList::Build(*office, *unlocks, GetKind(), GetNewKind(), GetCandidates());
    const int32_t cursor = CareerNegotiationList::InitialCursor(m_aItems);
    if (auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>()) {
        bar->Buttons.Resize(m_aItems.size());
        for (size_t i = 0; i < m_aItems.size(); ++i) {
            const CareerNegotiationList::Item& item = m_aItems[i];
            Widgets::DataView::ButtonPlayerImageObject& button = bar->Buttons.Row(i);
            button.Visible.Set(true);
            button.Image.Set(GetItemImage(item.id));
            button.Text.Set(GetItemBalloon(item.id));
            button.State.Set(item.group == CareerNegotiationList::kLocked ? CXR_ZOMultiStateObject::kLocked
                                                                          : CXR_ZOMultiStateObject::kDefault);
            button.NewObjectVisible.Set(item.group == CareerNegotiationList::kNewNegotiable);
            // The icon follows the group: a check for signed, an hourglass for running, and null,
            // meaning no picture, for the rest.
            button.PlayerImage.Set(item.group == CareerNegotiationList::kSigned    ? "icon_check"
                                   : item.group == CareerNegotiationList::kRunning ? "icon_hourglass"
                                                                                   : nullptr);
        }
        bar->InitialFocus.Set(cursor);
        bar->CommitChanges();
    }
    const std::string page = std::string("SCROLL_BAR_CAREER_") + GetTextKind() + "_NEGOTIATION";
    FrontEnd::ChangeNavBarDescription(TextLib::TextEntry(page.c_str(), 0));
    FocusMenuBar();
    // Comes after the rows are filled because it clears the focused item's new mark. Run earlier,
    // the loop above would switch the mark on again, as the item's group stays kNewNegotiable.
    FocusItem(cursor);
}

void CareerOfficeNegotiationController::FocusMenuBar()
{
    // The list takes the focus, the detail beside it none.
    GetPageAction(ZUN::CObjectId("DisableFocusAction"), ZUN::CObjectId(GetContentPage()))({});
    GetPageAction(ZUN::CObjectId("EnableFocusAction"), ZUN::CObjectId(GetMenuBarPage()))({});
}

TextLib::TextEntry CareerOfficeNegotiationController::GetBottomText(const CareerNegotiationList::Item& item) const
{
    std::string name = std::string("SCROLL_BAR_CAREER_") + GetTextKind() + "_NEGOTIATION";
    // For the text kind EVENT a running item gives SCROLL_BAR_CAREER_EVENT_NEGOTIATION_PROGRESS.
    // Locked items leave the switch for the shared ending, which also fills in the required PR.
    switch (item.group) {
    case CareerNegotiationList::kRunning:
        return TextLib::TextEntry((name + "_PROGRESS").c_str(), 0);
    case CareerNegotiationList::kSigned:
        return TextLib::TextEntry((name + "_FINISH").c_str(), 0);
    case CareerNegotiationList::kNegotiable:
    case CareerNegotiationList::kNewNegotiable:
        return TextLib::TextEntry(name.c_str(), 0);
    case CareerNegotiationList::kLocked:
        break;
    }
    TextLib::TextEntry locked((name + "_LOCKED").c_str(), 0);
    locked.SetParamInt(u"PR_SKILL_VALUE", GetRequiredPR(item.id));
    return locked;
}

void CareerOfficeNegotiationController::FocusItem(int32_t index)
{
    // Rejects the cursor of an empty list too: m_iFocused then stays -1, and a later confirm is
    // refused by the same range check in StartNegotiation.
    if (index < 0 || size_t(index) >= m_aItems.size()) return;
    m_iFocused = index;
    const CareerNegotiationList::Item& item = m_aItems[size_t(index)];
    if (ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
        unlocks && unlocks->IsNew(GetNewKind(), item.id)) {
        // Focusing counts as having seen the item, so the mark is cleared both in the unlockables
        // module and on the visible row.
        unlocks->ClearNew(GetNewKind(), item.id);
        auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>();
        if (bar && size_t(index) < bar->Buttons.GetCount()) {
            bar->Buttons.Row(size_t(index)).NewObjectVisible.Set(false);
            bar->CommitChanges();
        }
    }
    FillDetail(item);
    GetControllerAction(ZUN::CObjectId(GetStripScroll()), ZUN::CObjectId(GetStripController()))(
        {ZUN::GVariant::FromInt(index)});
    // Confirm needs both a negotiable item and a free slot, the same two conditions
    // StartNegotiation checks before it asks the office.
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm",
                                     CareerNegotiationList::IsNegotiable(item.group) && GetFreeSlotCount() != 0);
    FrontEnd::ChangeNavBarDescription(GetBottomText(item));
}

bool CareerOfficeNegotiationController::StartNegotiation(int32_t index)
{
    if (index < 0 || size_t(index) >= m_aItems.size()) return false;
    const CareerNegotiationList::Item& item = m_aItems[size_t(index)];
    ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (!office || !CareerNegotiationList::IsNegotiable(item.group) || GetFreeSlotCount() == 0) return false;
    // The office refuses again when the item has been taken since the list was built.
    if (!office->CanStartResearch(GetKind(), item.id, ZUN::CObjectId())) return false;
    office->StartResearch(kNegotiationDepartment, GetKind(), item.id, ZUN::CObjectId());
    // Keeps the local list in step without a rebuild, so focusing the item again gives the
    // progress text.
    m_aItems[size_t(index)].group = CareerNegotiationList::kRunning;
    // Called last, after the office and the list are updated, because the subclass may leave the
    // page from here.
    OnNegotiationStarted();
    return true;
}

void CareerOfficeNegotiationController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    using FrontEnd::EventIs;
    // Focus and selection events carry the item's index in their value, while CONFIRM acts on the
    // index FocusItem stored last.
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) FocusItem(value.GetInt());
    else if (EventIs(name, "MenuBarItemSelected")) StartNegotiation(value.GetInt());
    else if (EventIs(name, "CONFIRM")) StartNegotiation(m_iFocused);
    else if (EventIs(name, "EVENT_SWAP")) RestartAnimation();
    else if (EventIs(name, "BACK")) FrontEnd::FireLabel(*this, "BACK");
    // Each page up: the list takes the focus again (a page shown last takes it).
    else if (EventIs(name, "VIEW_DISPLAYED")) FocusMenuBar();
}
