/*
 * Runs the career office page: it fills the team, manager, staff and negotiation views, builds the
 * menu bar and turns the page's events into focus moves or transition labels. OnActivate fills and
 * commits the office data first, then the bar, and sets the new marks on the buttons last.
 * Afterwards HandleAction is driven by the event name. m_Focus holds whether the bar or the staff
 * slots have the focus and which slot is selected, and the package methods at the end pass it on
 * between pages.
 */
#include "game/careerpages/CareerOfficeController.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "game/career/ICareerCustomCharactersModule.h"
#include "game/career/ICareerCustomTeamModule.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerStats.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerTeamMemberFill.h"
#include "game/dataviews/CareerOfficeDataView.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

const ZUN::CObjectId kCareerOffice("OFFICE");
const ZUN::CObjectId kSponsorKind("Sponsor");
const ZUN::CObjectId kEventKind("Event");
constexpr std::string_view kHirePrefix = "HIRE_CHANGE_";

TextLib::TextEntry WithInt(const char* text, const char16_t* param, int32_t value)
{
    TextLib::TextEntry entry(text, 0);
    entry.SetParamInt(param, value);
    return entry;
}

} // namespace

CareerOfficeController::CareerOfficeController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                               IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
    // Stats and achievements are both optional; without either the page still opens.
    if (ICareerStats* stats = FrontEnd::GetModule<ICareerStats>(*this)) stats->Refresh();
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) {
        achievements->NotifyEvent("CAREER_OFFICE_OR_GARAGE_MENU", true);
        achievements->NotifyEvent("CAREER_OFFICE_MENU", true);
    }
}

DataView::CareerOfficeDataView* CareerOfficeController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerOfficeDataView>();
}

void CareerOfficeController::OnActivate()
{
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    // The fill methods below use the office without testing it, so this check has to come before
    // them. If one of the three modules is absent, neither the data view nor the menu bar is
    // filled.
    if (!office || !FrontEnd::GetModule<ICareerCustomTeamModule>(*this) ||
        !FrontEnd::GetModule<ICareerCustomCharactersModule>(*this))
        return;
    if (DataView::CareerOfficeDataView* data = GetDataView()) {
        FillDataView(*data);
        data->IsMech.Set(false);
        if (const auto* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this))
            data->NewsVisible.Set(unlocks->HasNewItems());
        // Committed once, after all the parts of the view are written.
        data->CommitChanges();
    }
    m_Focus.Apply(*this, {});
    FillMenuBar();
    ZUN::GVariant only;
    // False when the page has no such parameter. When true, HandleAction ignores GO_BACK, so the
    // player cannot return from the slots to the bar that way.
    m_Focus.SetOnlySlotSelection(GetParameter("OnlyStaffSlotSelection", only) && only.GetBool());
    if (m_Focus.IsOnlySlotSelection()) m_Focus.ToContent(*this);
    // The new marks of the office's areas.
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    if (!bar) return;
    // Read after FillMenuBar, which puts the bar's focus on 0, so that the member starts on the
    // same row as the bar.
    m_iFocusedMenuBarIndex = bar->CurrentFocus.Get();
    if (const auto* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this)) {
        const struct {
            const char* button;
            int32_t flag;
        } marks[] = {{"BTN_SPONSORS", ICareerUnlockableItemsModule::kSponsor},
                     {"BTN_EVENTS", ICareerUnlockableItemsModule::kEvent},
                     {"BTN_STAFF", ICareerUnlockableItemsModule::kStaffMember},
                     {"BTN_QEL_TEAMS", ICareerUnlockableItemsModule::kNewQelTeams}};
        // Buttons are matched by name because the tutorial can supply another list, so a button's
        // position does not tell its area. A button whose name is not in the table keeps the mark
        // it had.
        for (size_t i = 0; i < bar->Buttons.GetCount(); ++i) {
            Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
            const char* name = button.Name.Get();
            for (const auto& mark : marks)
                if (name && std::strcmp(name, mark.button) == 0) button.NewObjectVisible.Set(unlocks->GetNewFlag(mark.flag));
        }
    }
    bar->CommitChanges();
}

void CareerOfficeController::FillDataView(DataView::CareerOfficeDataView& data) const
{
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    CareerTeamMemberFill::FillOfficeTeamProperties(data.Team.GetRecord(), office,
                                                   FrontEnd::GetModule<ICareerCustomTeamModule>(*this));
    data.Team.SetChanged(true);
    // The team manager: the database's record gives the level, the player the rest.
    CareerTeamMemberFill::FillCharacter(data.TeamManager.GetRecord(),
                                        FrontEnd::GetModule<ICareerCustomCharactersModule>(*this),
                                        ICareerCustomCharactersModule::kTeamManager, DB::GetCareerTeamManager());
    data.TeamManager.SetChanged(true);
    FillStaffSlots(data);
    FillNegotiationSlots(data);
}

// Requires the office module, which OnActivate has checked.
void CareerOfficeController::FillStaffSlots(DataView::CareerOfficeDataView& data) const
{
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    const int32_t count = office->GetMemberSlotCount(kCareerOffice);
    // The view only grows. With 3 rows and 5 slots it becomes 5; with 5 rows and 3 slots it stays
    // 5, and the loop leaves the last two rows as they are.
    if (count > 0 && size_t(count) > data.Staff.GetCount()) data.Staff.Resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const bool empty = office->IsMemberSlotEmpty(kCareerOffice, i);
        // An empty slot passes a null member, so no staff record is looked up for it. Slot records
        // are numbered from 1 while the loop counts from 0, hence i + 1 for slot i; without a
        // record the reputation passed is -1.
        CareerTeamMemberFill::FillMemberSlot(data.Staff.Row(size_t(i)), uint32_t(i), office->IsMemberSlotLocked(kCareerOffice, i),
                                             empty, empty ? nullptr : DB::FindCareerStaffMember(office->GetMember(kCareerOffice, i)),
                                             DB::FindCareerOfficeSlotByNumber(i + 1) ? DB::GetCareerOfficeSlotReputation(i) : -1);
    }
}

// Shows each research slot as filled, empty or locked. Like the staff slots it needs the office
// module, and it only ever adds rows.
void CareerOfficeController::FillNegotiationSlots(DataView::CareerOfficeDataView& data) const
{
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    const int32_t count = office->GetResearchSlotCount(kCareerOffice);
    if (count > 0 && size_t(count) > data.Negotiations.GetCount()) data.Negotiations.Resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        DataView::CareerOfficeNegotiation& row = data.Negotiations.Row(size_t(i));
        const bool busy = office->IsResearchSlotBusy(kCareerOffice, i);
        const bool locked = office->IsResearchSlotLocked(kCareerOffice, i);
        // Exactly one of the three panels is visible. Busy wins over locked, so a slot that is
        // both still shows its running contract; the branches below test in the same order.
        row.EmptySlotInfoVisible.Set(!busy && !locked);
        row.FilledSlotInfoVisible.Set(busy);
        row.LockedSlotInfoVisible.Set(locked && !busy);
        data.Negotiations[size_t(i)].SetChanged(true);
        if (busy) {
            CareerResearchSlotInfo info;
            office->GetResearchSlotInfo(kCareerOffice, i, info);
            // A contract whose record is gone keeps the kind and name the row showed.
            if (info.ItemType.IsEqual(kSponsorKind)) {
                if (const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(info.ItemId)) {
                    row.ContractCategory.Set(TextLib::TextEntry("CAREER_SPONSOR", 0));
                    // The name is set together with the category and only when the record is
                    // found, so the two cannot come from different contracts.
                    row.SponsorEventName.Set(sponsor->m_Name);
                }
            } else if (info.ItemType.IsEqual(kEventKind)) {
                if (const DB::CareerEvent* event = DB::FindCareerEvent(info.ItemId)) {
                    row.ContractCategory.Set(TextLib::TextEntry("CAREER_EVENT", 0));
                    row.SponsorEventName.Set(event->m_Name);
                }
            }
            ZUN::GVector2 range;
            // The progress bar runs from 0 to the contract's total weeks, so the value below is a
            // plain week count: 1 week of 4 fills a quarter.
            range.Set(0.0f, float(info.TotalWeek));
            row.ProgressRange.Set(range);
            // A negative week is raised to 0 before the cast, since -1 as uint32_t would become
            // 4294967295.
            row.ProgressValue.Set(info.CurrentWeek < 0 ? 0u : uint32_t(info.CurrentWeek));
            row.ProgressStatus.Set(WithInt("CAREER_READY_IN_WEEKS", u"NUMBER_OF_WEEKS", info.WeeksLeft));
        } else if (locked) {
            // Only a locked slot gets the condition text; an empty one keeps its old text behind a
            // hidden panel.
            row.UnlockingCondition.Set(WithInt("CAREER_OFFICE_SLOT_REQUIRED_EFFICIENCY", u"EFFIC_SKILL",
                                               DB::GetCareerOfficeResearchSkillPoints(i)));
        }
    }
}

// Loads the buttons and returns the focus to the first one. OnActivate runs it before it sets the
// new marks, because those are put on the buttons loaded here.
void CareerOfficeController::FillMenuBar()
{
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    if (!bar) return;
    ZUN::CObjectId list;
    ZUN::GVariant value;
    // The page may give its list as an object id or as a name. With neither, the id stays empty.
    if (GetParameter("DynMenuBarButtonList", value)) {
        if (value.GetType() == ZUN::GVariant::kObjectId) list = ZUN::CObjectId::FromHash(value.GetObjectId());
        else if (value.IsText()) list = ZUN::CObjectId(value.GetString());
    }
    // While the tutorial runs its step's list; a step without a list of its own leaves the
    // page's (an empty bar would leave the player nowhere to go).
    const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    // The tutorial's list is loaded inside the condition itself: when FillButtonList returns
    // false, the page's own list is loaded instead. The tests before it keep that call from
    // running without a tutorial or after its end.
    if (!tutorial || tutorial->IsTutorialOver() || !FrontEnd::FillButtonList(bar->Buttons, tutorial->GetOfficeButtonList()))
        FrontEnd::FillButtonList(bar->Buttons, list);
    bar->InitialFocus.Set(0);
    bar->CurrentFocus.Set(0);
    // Brings the navigation bar in line with the focus just set; with no buttons the call returns
    // without doing anything.
    ShowMenuBarButton(0);
}

// Shows the description of the button at the index in the navigation bar. It changes neither the
// bar's focus nor m_iFocusedMenuBarIndex, so the caller keeps those in step.
void CareerOfficeController::ShowMenuBarButton(int32_t index)
{
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
    const Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(size_t(index));
    FrontEnd::ChangeNavBarDescription(button.Description.Get());
    // A locked button can hold the focus, but the confirm prompt is hidden for it.
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", button.State.Get() != CXR_ZOMultiStateObject::kLocked);
}

// Handles focus steps on the bar, a chosen bar button, a press on a staff slot, and back. Other
// names are ignored, as is a null name, which must be caught before the string_view is built from
// it.
void CareerOfficeController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    using FrontEnd::EventIs;
    if (!name) return;
    const std::string_view event(name);
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        // A step outside the bar keeps the button in focus and its texts.
        const auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
        const int32_t index = value.GetInt();
        // The sign is tested before the cast, because -1 as size_t would be a huge index.
        if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
        m_iFocusedMenuBarIndex = index;
        ShowMenuBarButton(m_iFocusedMenuBarIndex);
    } else if (EventIs(name, "MenuBarItemSelected")) {
        auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
        // The bar sends the chosen button's response, or its index.
        const char* response = nullptr;
        // A text value is used as the response directly. Otherwise the value is taken as a row
        // number, and one outside the bar leaves the response null, so nothing happens below.
        if (value.IsText()) response = value.GetStringRef().c_str();
        else if (bar && value.GetInt() >= 0 && size_t(value.GetInt()) < bar->Buttons.GetCount())
            response = bar->Buttons.Row(size_t(value.GetInt())).Response.Get();
        // The staff button moves the focus to the staff slots; the others lead to their
        // pages (the bar is the page's own).
        if (response && std::strcmp(response, "STAFF_MANAGEMENT") == 0) m_Focus.ToContent(*this);
        else if (response && *response) FrontEnd::FireLabel(*this, response);
    } else if (event.substr(0, kHirePrefix.size()) == kHirePrefix) {
        const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
        // Without the office the count is 0, so the loop does not run and the event has no effect.
        const int32_t count = office ? office->GetMemberSlotCount(kCareerOffice) : 0;
        for (int32_t n = 0; n < count; ++n) {
            // The slot number is not parsed from the name. Each slot's expected response is built
            // and compared, which leaves the naming to HireChangeResponse and ignores a name that
            // belongs to none of the slots.
            if (event != CareerTeamMemberFill::HireChangeResponse(uint32_t(n))) continue;
            // A staff slot's button was pressed: the content has the focus (a click may have
            // put it there), and the slot goes on to the staff page.
            m_Focus.SetMenuBarFocused(false);
            // The slot is stored before the label is fired, so that the choice is already in
            // m_Focus when the transition is requested.
            m_Focus.SetSelectedSlot(n);
            FrontEnd::FireLabel(*this, "HIRE_STAFF_MEMBER");
            return;
        }
    } else if (EventIs(name, "GO_BACK")) {
        if (m_Focus.IsOnlySlotSelection()) return;
        // Back works in two steps: from the staff slots it returns to the menu bar, and from the
        // bar it leaves for the career main menu.
        if (m_Focus.IsMenuBarFocused()) FrontEnd::FireLabel(*this, "BACK_TO_CAREER_MAIN_MENU");
        else m_Focus.ToMenuBar(*this, 1, false);
    }
}

// The package methods from here on only forward to m_Focus, so whatever has to survive a page
// change must be kept there. The bar index in m_iFocusedMenuBarIndex is not passed on by them.
void CareerOfficeController::DeclareOutputPackage(DataPackageBuilder& builder) { m_Focus.DeclareOutputPackage(builder); }

void CareerOfficeController::FillOutputPackage(DataPackage& package) { m_Focus.FillOutputPackage(package); }

void CareerOfficeController::DeclareInternalPackage(DataPackageBuilder& builder) { m_Focus.DeclareInternalPackage(builder); }

void CareerOfficeController::FillInternalPackage(DataPackage& package) { m_Focus.FillInternalPackage(package); }

// Takes back what FillInternalPackage wrote, so the two must agree on the members that
// DeclareInternalPackage names.
void CareerOfficeController::ReadInternalPackage(DataPackage& package) { m_Focus.ReadInternalPackage(package); }
