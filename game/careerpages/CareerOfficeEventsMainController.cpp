/*
 * Supplies the event side of the negotiation page: candidates, pictures, balloons, PR requirement
 * and the detail panel. The base controller builds the list, tracks the focus and calls FillDetail
 * for the item that gains it; the records are looked up by id in the database on each call. Once a
 * negotiation has started, OnNegotiationStarted leaves the page.
 */
#include "game/careerpages/CareerOfficeEventsMainController.h"

#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/dataviews/CareerOfficeEventsDataView.h"
#include "game/dialogs/DialogHelper.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"

DataView::CareerOfficeEventsDataView* CareerOfficeEventsMainController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerOfficeEventsDataView>();
}

ZUN::CObjectId CareerOfficeEventsMainController::GetKind() const { return ZUN::CObjectId("Event"); }

int32_t CareerOfficeEventsMainController::GetNewKind() const { return ICareerUnlockableItemsModule::kEvent; }

std::vector<ZUN::CObjectId> CareerOfficeEventsMainController::GetCandidates() const
{
    return CareerNegotiationList::EventCandidates();
}

const char* CareerOfficeEventsMainController::GetItemImage(const ZUN::CObjectId& item) const
{
    return CareerNegotiationList::EventPicture(item);
}

TextLib::TextEntry CareerOfficeEventsMainController::GetItemBalloon(const ZUN::CObjectId& item) const
{
    TextLib::TextEntry text("BALOON_CAREER_EVENT_NEGOTIATION", 0);
    if (const DB::CareerEvent* event = DB::FindCareerEvent(item)) text.SetParamEntry(u"EVENT_NAME", event->m_Name);
    return text;
}

int32_t CareerOfficeEventsMainController::GetRequiredPR(const ZUN::CObjectId& item) const
{
    const DB::CareerEvent* event = DB::FindCareerEvent(item);
    // An id without an event record counts as requiring 0, so the locked text still gets a number.
    return event ? event->m_iMinimumPR : 0;
}

void CareerOfficeEventsMainController::FillDetail(const CareerNegotiationList::Item& item)
{
    DataView::CareerOfficeEventsDataView* data = GetDataView();
    const DB::CareerEvent* event = DB::FindCareerEvent(item.id);
    // Without the view or the record nothing is written or committed, and the panel keeps what it
    // showed.
    if (!data || !event) return;
    DataView::CareerOfficeEventInfo& info = data->Event.GetRecord();
    const bool locked = item.group == CareerNegotiationList::kLocked;
    info.IsLocked.Set(locked);
    info.HasAtLeastBegun.Set(item.group == CareerNegotiationList::kRunning || item.group == CareerNegotiationList::kSigned);
    // An open event shows its own description, a locked one its requirement: with m_iMinimumPR at
    // 3 the text receives PR_SKILL = 3.
    if (!locked) {
        info.Description.Set(event->m_Description);
    } else if (event->m_iMinimumPR > 0) {
        TextLib::TextEntry required("CAREER_OFFICE_EVENT_REQUIRED_SKILL", 0);
        required.SetParamInt(u"PR_SKILL", event->m_iMinimumPR);
        info.Description.Set(required);
    }
    // A locked event without a requirement keeps the description shown before.
    const DB::AllowedVehicles& allowed = event->m_AllowedVehicles;
    // Exactly one allowed vehicle shows that car's name and its maker's brand picture. With none
    // or several, the logo of the event's category stands in for them.
    const bool single = allowed.GetItemCount() == 1;
    info.EligibleCarIsASingleCar.Set(single);
    if (single) {
        const DB::VehicleEntry* entry = allowed.GetItem(0);
        if (const DB::Vehicle* vehicle = entry ? DB::FindVehicle(entry->GetId()) : nullptr) {
            info.EligibleCarName.Set(vehicle->m_Texts);
            if (const DB::Manufacturer* maker = DB::FindManufacturer(vehicle->m_oManufacturer))
                info.EligibleCarImage.Set(maker->m_szBrandTextureName.c_str());
        }
    } else if (const DB::Category* category = DB::FindCategory(event->m_oCategory)) {
        info.EligibleCarImage.Set(category->m_szMainLogo.c_str());
    }
    info.Name.Set(event->m_Name);
    info.Image.Set(event->m_szPicture.c_str());
    // Negative values become 0 before the cast; -1 would otherwise turn into 4294967295.
    info.Difficulty.Set(uint32_t(event->m_iVisualDifficulty < 0 ? 0 : event->m_iVisualDifficulty));
    info.Duration.Set(GetDurationText(item.id));
    // The fields above were set through the record itself, so the row is marked as changed before
    // the commit below.
    data->Event.SetChanged(true);
    data->FreeSlots.Set(GetFreeSlotsText());
    data->CommitChanges();
}

void CareerOfficeEventsMainController::OnNegotiationStarted() { FrontEnd::FireLabel(*this, "BACK"); }

void CareerOfficeEventsMainController::HandleAction(const char* name, const ZUN::GVariant& value,
                                                    const ZUN::CObjectId& sender)
{
    // The hint is extra work on this event, not a replacement: control still falls through to the
    // base, which gives the menu bar its focus back.
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) {
        static const ZUN::CObjectId kHint("FirstTimeEvent");
        ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
        if (tutorial && tutorial->IsFirstTime(kHint))
            if (DialogHelper* dialogs = GetDialogHelper()) dialogs->OpenTrigger(kHint, this, GetRegistry(), GetOwner());
    }
    CareerOfficeNegotiationController::HandleAction(name, value, sender);
}
