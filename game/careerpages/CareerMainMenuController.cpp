/*
 * Drives the career hub: it fills a summary, chooses the button list of the shared menu bar and
 * reveals a panel for the button the cursor rests on. Activation loads the bars and the summary in
 * one pass and commits at the end. Afterwards each cursor move hides the panels and restarts a
 * timer that the frame update runs down, while a chosen button becomes a label for the flow. A
 * running tutorial can replace the button list and keep panels hidden.
 */
#include "game/careerpages/CareerMainMenuController.h"

#include <string_view>

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerStats.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerButtonListChoice.h"
#include "game/dataviews/CareerMainMenuDataView.h"
#include "game/dialogs/DialogHelper.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/CheatManager.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/PageFactory.h"

namespace {

// The table drives both registering and unregistering, so a new cheat needs a row here and a case
// in RunCheat; a number without a case does nothing.
struct CheatRow {
    int32_t number;
    const char* name;
};

// The numbers and names the cheats are registered under; the keys come from the cheat map.
constexpr CheatRow kCheats[] = {
    {12, "CAREER_EARN_REPUTATION"},
    {13, "CAREER_EARN_MONEY"},
    {14, "CAREER_EARN_RESPECT"},
    {15, "CAREER_INCREASE_STAFF_RESEARCH"},
    {16, "CAREER_INCREASE_STAFF_RESEARCH_TIME"},
    {17, "CAREER_INCREASE_STAFF_RESEARCH_SLOT"},
    {24, "CAREER_BUY_ALL_CARS"},
};

// Autosave is on unless the save layer says otherwise.
bool IsAutosaveOn()
{
    return !SaveSystem::SaveSystemLayer::HasInstance() || SaveSystem::SaveSystemLayer::GetInstance()->IsAutosaveEnabled();
}

Widgets::DataView::DynamicMenuBarNewDataView* MenuBar()
{
    return FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
}

} // namespace

CareerMainMenuController::CareerMainMenuController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
    // Keyed by button name rather than row, so the right panel is found whichever list fills the
    // bar.
    m_panels = {{"BTN_EVENTS", kEventPanel}, {"BTN_GARAGE", kResearchPanel}, {"BTN_OFFICE", kNegotiationPanel}};
    // The page binds the menu bar's data view; the summary's is kept by the layers for it.
    if (!GetDataView()) {
        using Widgets::Descriptors::CPageFactory;
        CPageFactory* factory = CPageFactory::HasInstance() ? CPageFactory::GetInstance() : nullptr;
        if (Widgets::Descriptors::IDataViewSource* source = factory ? factory->GetDataViewSource() : nullptr)
            source->GetDataView(DataView::CareerMainMenuDataView::ClassId());
    }
    // The first frame's watch finds a change and loads the nav bar.
    m_bStoredAutosave = !IsAutosaveOn();
    // A cheat runs once a press: only its press handler is set (a release running it again
    // would grant each reward twice).
    for (const CheatRow& cheat : kCheats)
        CheatManager::GetInstance().Register(
            CheatAction(cheat.number, cheat.name, [this](int32_t number) { RunCheat(number); }, nullptr, 0));
    // Done once for each controller built, not on every activation.
    if (ICareerStats* stats = FrontEnd::GetModule<ICareerStats>(*this)) stats->Refresh();
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent("CAREER_MAIN_MENU", true);
}

CareerMainMenuController::~CareerMainMenuController()
{
    // The registered handlers capture this controller, so one left behind would run on a destroyed
    // object at the next press.
    for (const CheatRow& cheat : kCheats) CheatManager::GetInstance().Unregister(cheat.number);
}

DataView::CareerMainMenuDataView* CareerMainMenuController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerMainMenuDataView>();
}

void CareerMainMenuController::OnActivate()
{
    if (ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this)) {
        cars->SetCarProvider(ZUN::CObjectId("MainMenuStep"));
        cars->ApplyProviderCar();
    }
    // The menu bar's new list is not loaded yet, so the confirm button's visibility set in here is
    // provisional; it is decided again below from the first open row.
    LoadNavBar(IsAutosaveOn());
    DataView::CareerMainMenuDataView* view = GetDataView();
    if (view) FillSummary(*view);
    const bool tutorialRunning = IsTutorialRunning();
    // LoadMenuBar stands first in the condition because it must run even without a summary view;
    // the other way round a missing view would leave the bar unfilled.
    if (LoadMenuBar() == kTutorialList && view)
        if (const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this))
            view->ShowSponsors.Set(tutorial->ShowMainMenuContent());
    // The description of the button the cursor starts on.
    Widgets::DataView::DynamicMenuBarNewDataView* bar = MenuBar();
    // Row 0 also comes back when every row is locked, which is why the code below still tests this
    // row's lock.
    const uint32_t first = FirstOpenButton();
    if (bar && first < bar->Buttons.GetCount())
        FrontEnd::ChangeNavBarDescription(bar->Buttons.Row(first).Description.Get());
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", !IsButtonLocked(first));
    // The hub opens on the events' panel, which tells nothing while the first steps keep the
    // events locked (the cursor then starts further down, on an open area).
    if (tutorialRunning && (IsButtonLocked(0) || IsButtonLocked(first))) {
        // With no panel kind set, a timer that runs out reveals neither panel.
        if (view) view->EventMovVisible.Set(false);
        m_panelKind = kNoPanel;
    }
    // Has to follow LoadMenuBar, which clears the marks on every row, and come before the bar's
    // commit.
    MarkNewButtons();
    if (bar) {
        const int32_t focus = bar->CurrentFocus.Get();
        // A negative focus counts as row 0, since the selected row is kept unsigned.
        m_uiSelectedButton = focus < 0 ? 0 : uint32_t(focus);
        bar->CommitChanges();
    }
    if (view) view->CommitChanges();
    // A cursor starting below the first row shows that button's panel, as a move onto it does.
    if (bar && first != 0) HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(int32_t(first)), ZUN::CObjectId());
}

// A missing tutorial module counts as not running, so a caller may use the module without a null
// check once this returned true, as LoadMenuBar does.
bool CareerMainMenuController::IsTutorialRunning() const
{
    const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    return tutorial && !tutorial->IsTutorialOver();
}

// A missing bar or an index past the last row counts as not locked, so the confirm button stays
// visible in those cases.
bool CareerMainMenuController::IsButtonLocked(uint32_t index)
{
    Widgets::DataView::DynamicMenuBarNewDataView* bar = MenuBar();
    return bar && index < bar->Buttons.GetCount() &&
           bar->Buttons.Row(index).State.Get() == CXR_ZOMultiStateObject::kLocked;
}

// Rows locked, locked, open give 2. An empty bar and a bar with every row locked both give 0, so
// the result alone does not prove that the row is open.
uint32_t CareerMainMenuController::FirstOpenButton()
{
    Widgets::DataView::DynamicMenuBarNewDataView* bar = MenuBar();
    const uint32_t count = bar ? uint32_t(bar->Buttons.GetCount()) : 0u;
    for (uint32_t i = 0; i < count; ++i)
        if (!IsButtonLocked(i)) return i;
    return 0;
}

void CareerMainMenuController::LoadNavBar(bool autosave)
{
    if (auto* nav = Widgets::DataView::GetNavBarDataView()) {
        FrontEnd::FillButtonList(nav->Buttons, ZUN::CObjectId(autosave ? kNavBarList : kNavBarSaveDisabledList));
        nav->CommitChanges();
    }
    // The list was just replaced, so the confirm button's visibility is worked out again from the
    // selected row.
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", !IsButtonLocked(m_uiSelectedButton));
}

// Tries three sources in order: the tutorial step's list, the standings list while a championship
// is on, then the page's own parameter. The kind is set along with each attempt, so the returned
// value names the source that delivered the list. A missing bar, no list at all or a failed fill
// gives kNoList, and the cursor is then left where it was.
CareerMainMenuController::MenuBarList CareerMainMenuController::LoadMenuBar()
{
    Widgets::DataView::DynamicMenuBarNewDataView* bar = MenuBar();
    if (!bar) return kNoList;
    const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    MenuBarList kind = kTutorialList;
    // A step naming no list of its own leaves the hub's usual one.
    ZUN::CObjectId list = IsTutorialRunning()
                              ? CareerButtonListChoice::TutorialList(tutorial, tutorial->GetMainMenuButtonList())
                              : ZUN::CObjectId();
    if (list.IsEmpty()) {
        kind = kStandingsList;
        if (const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
            program && program->IsCurrentContainerOfKind(ZUN::CObjectId("ChampionshipContainer"))) {
            ZUN::GVariant standings;
            // The parameter may hold an object id or a text to build one from. Any other type
            // leaves the list empty, and the page's own parameter list is used instead.
            if (GetParameter("DynMenuBarButtonListStandings", standings)) {
                if (standings.GetType() == ZUN::GVariant::kObjectId) list = ZUN::CObjectId::FromHash(standings.GetObjectId());
                else if (standings.IsText()) list = ZUN::CObjectId(standings.GetString());
            }
        }
    }
    if (list.IsEmpty()) {
        kind = kStateList;
        list = CareerButtonListChoice::ParameterList(*this);
    }
    if (list.IsEmpty() || !FrontEnd::FillButtonList(bar->Buttons, list)) return kNoList;
    // MarkNewButtons writes only the rows it knows by name, so the marks of all the others have to
    // be cleared here.
    for (size_t i = 0; i < bar->Buttons.GetCount(); ++i) bar->Buttons.Row(i).NewObjectVisible.Set(false);
    bar->Buttons.SetChanged(true);
    // The cursor starts on the first area the player may open: a locked row draws no
    // highlight, so a cursor left on it would be nowhere to be seen.
    const int32_t first = int32_t(FirstOpenButton());
    bar->InitialFocus.Set(first);
    bar->CurrentFocus.Set(first);
    return kind;
}

// Changes only the rows in the bar's data; the commit is left to the caller. Without the unlocks
// module the marks stay as LoadMenuBar left them.
void CareerMainMenuController::MarkNewButtons() const
{
    Widgets::DataView::DynamicMenuBarNewDataView* bar = MenuBar();
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    if (!bar || !unlocks) return;
    const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    using Unlocks = ICareerUnlockableItemsModule;
    for (size_t i = 0; i < bar->Buttons.GetCount(); ++i) {
        Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
        // A string_view must not be built from a null pointer, so a row without a name is compared
        // as an empty text and matches nothing.
        const std::string_view name = button.Name.Get() ? button.Name.Get() : "";
        if (name == "BTN_GARAGE") {
            button.NewObjectVisible.Set(unlocks->HasNewGarageItems());
        } else if (name == "BTN_OFFICE") {
            button.NewObjectVisible.Set(unlocks->GetNewFlag(Unlocks::kStaffMember) ||
                                        unlocks->GetNewFlag(Unlocks::kNewQelTeams) ||
                                        unlocks->GetNewFlag(Unlocks::kSponsor));
        } else if (name == "BTN_SHOP" && tutorial) {
            // While the first steps run, the shop's liveries and colours wait for their step.
            const bool paintOpen = !tutorial->IsTutorialActive() || tutorial->IsShopLiveryColorAvailable();
            // A new car marks the shop at any time. With only a new livery, the mark stays off
            // while the tutorial is active and paint is not yet available, and comes on when
            // either changes.
            button.NewObjectVisible.Set(unlocks->GetNewFlag(Unlocks::kCar) ||
                                        (paintOpen && (unlocks->GetNewFlag(Unlocks::kLivery) ||
                                                       unlocks->GetNewFlag(Unlocks::kColor))));
        }
    }
    bar->Buttons.SetChanged(true);
}

void CareerMainMenuController::FillSummary(DataView::CareerMainMenuDataView& view) const
{
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    const ICareerState* state = FrontEnd::GetModule<ICareerState>(*this);
    if (state) {
        TextLib::TextEntry completion("PERCENTAGE_TYPE", 1);
        completion.SetParamInt(u"number", state->GetCompletionPercentage());
        view.CareerCompletion.Set(completion);
    }
    if (program) {
        TextLib::TextEntry season;
        season.SetNumber(program->GetSeasonIndex());
        view.SeasonName.Set(season);
        ZUN::CObjectId eventId, rallyId;
        program->GetNextEvent(eventId, rallyId);
        const DB::CareerRaceProgram* races = DB::FindCareerRaceProgram(program->GetSelectedProgram());
        const DB::CareerEvent* event = DB::FindCareerEvent(eventId);
        if (races && event) {
            // The event's type decides what the second id means: a rally for a championship or a
            // rally event, a tournament for a tournament, whose track then leads to the rally. Any
            // other type leaves this null.
            const DB::Rally* rally = nullptr;
            if (event->m_oType.EqualsName("Championship") || event->m_oType.EqualsName("Rally"))
                rally = DB::FindRally(rallyId);
            else if (event->m_oType.EqualsName("Tournament"))
                // A tournament races its one stage throughout.
                if (const DB::CareerTournament* tournament = DB::FindCareerTournament(rallyId))
                    rally = DB::FindRallyOfStage(tournament->m_oTrack);
            // The event's texts are written together or not at all, so names of two different
            // events never mix. Without a rally the earlier entries stay.
            if (rally) {
                if (const DB::Nation* nation = DB::FindNation(rally->m_oNation)) view.EventFlag.Set(nation->m_szFlagTexture.c_str());
                view.ProgramName.Set(races->m_Name);
                view.EventName.Set(event->m_Name);
                view.RallyName.Set(rally->m_Name);
            }
        }
    }
    if (state) {
        TextLib::TextEntry level;
        level.SetNumber(DB::GetCareerReputationLevel(state->GetReputation()));
        view.ReputationNumber.Set(level);
    }
    // The panels wait for the focus to rest.
    view.EventMovVisible.Set(false);
    view.ResearchesVisible.Set(false);
}

CareerMainMenuController::PanelKind CareerMainMenuController::PanelOfButton(uint32_t index) const
{
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    if (!bar || index >= bar->Buttons.GetCount()) return kNoPanel;
    const char* name = bar->Buttons.Row(index).Name.Get();
    // The map has no empty key, so a nameless row gets no panel, just like a named row the map
    // does not list, such as BTN_SHOP.
    const auto found = m_panels.find(name ? name : "");
    return found == m_panels.end() ? kNoPanel : PanelKind(found->second);
}

// MenuBarItemSelected comes in two forms told apart by the value's type: a text is itself the
// label to fire, while an integer is a row whose response has to be looked up and whose state is
// checked first.
void CareerMainMenuController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    // The page's back button: the flow leaves the career for the main menu.
    if (FrontEnd::EventIs(name, "BACK")) FrontEnd::FireLabel(*this, "BACK");
    // A page whose menu bar is its own (a static bar, no bar controller beside it): the
    // chosen button's response goes to the flow as the bar's controller would send it.
    else if (FrontEnd::EventIs(name, "MenuBarItemSelected") && value.IsText() && !value.GetStringRef().empty())
        FrontEnd::FireLabel(*this, value.GetStringRef().c_str());
    // The page's database bar names the chosen row: its response, unless the row is locked
    // or disabled (an area the first steps keep closed leads nowhere).
    else if (FrontEnd::EventIs(name, "MenuBarItemSelected") && value.GetType() == ZUN::GVariant::kInt) {
        Widgets::DataView::DynamicMenuBarNewDataView* bar = MenuBar();
        const int32_t index = value.GetInt();
        if (!bar || index < 0 || size_t(index) >= bar->Buttons.GetCount()) return;
        const Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(size_t(index));
        const int32_t state = button.State.Get();
        const char* response = button.Response.Get();
        const bool open = state != CXR_ZOMultiStateObject::kLocked && state != CXR_ZOMultiStateObject::kDisabled;
        // A row without a response fires nothing, even when it is open.
        if (open && response && *response) FrontEnd::FireLabel(*this, response);
    }
}

// Opens at most one dialog each time the page is displayed, in a fixed order: the tutorial step's,
// the respect one, the championship one. A dialog held back by an earlier one gets its chance at a
// later display, as long as its conditions still hold.
void CareerMainMenuController::ShowFirstTimeDialogs()
{
    ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    if (!tutorial) return;
    DialogHelper* dialogs = GetDialogHelper();
    // Gives false without a dialog helper, which the code below treats like a dialog that did not
    // open.
    const auto open = [&](const ZUN::CObjectId& trigger) {
        return dialogs && dialogs->OpenTrigger(trigger, this, GetRegistry(), GetOwner());
    };
    if (!tutorial->IsTutorialOver() && !tutorial->IsCurrentStepShown()) {
        const ZUN::CObjectId dialog = tutorial->GetDialog();
        const bool opened = !dialog.IsEmpty() && open(dialog);
        // Marked even when the step has no dialog or it failed to open, so the step is tried once
        // and the first-time dialogs below can still follow.
        tutorial->MarkCurrentStepShown();
        if (opened) return;
    }
    static const ZUN::CObjectId kRespect("FirstTimeQelRespect"), kChampion("FirstTimeQelChampion");
    // If this dialog does not open, the championship one is still tried in the same pass.
    if (tutorial->HasAppliedRespect() && tutorial->IsFirstTime(kRespect) && open(kRespect)) return;
    if (tutorial->HasQelChampionshipWin() && tutorial->IsFirstTime(kChampion)) open(kChampion);
}

// Handles the page's display and the cursor moves itself and passes every other action on to
// HandleEvent. OnActivate also calls it directly to replay a move when the cursor starts below the
// first row.
void CareerMainMenuController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) return ShowFirstTimeDialogs();
    if (!FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) return HandleEvent(name, value);
    const int32_t index = value.GetInt();
    // A negative index selects row 0 for the lock test but gets no panel, which is why the index
    // itself is tested again further down.
    m_uiSelectedButton = index < 0 ? 0 : uint32_t(index);
    PanelKind kind = index < 0 ? kNoPanel : PanelOfButton(m_uiSelectedButton);
    // While the first steps run a locked button tells nothing.
    if (IsTutorialRunning() && IsButtonLocked(m_uiSelectedButton)) kind = kNoPanel;
    if (DataView::CareerMainMenuDataView* view = GetDataView()) {
        // Both panels are hidden on every move, so the one of the previous button cannot stay up
        // during the wait.
        view->ResearchesVisible.Set(false);
        view->EventMovVisible.Set(false);
        if (kind == kResearchPanel || kind == kNegotiationPanel) {
            // Garage and office share one panel and differ only in its two titles, which are set
            // while it is hidden.
            view->ResearchesTitle.Set(TextLib::TextEntry(
                kind == kResearchPanel ? "CAREER_GARAGE_RESEARCH_STATUS" : "CAREER_OFFICE_NEGOTIATION_STATUS", 0));
            view->ResearchesTitleNew.Set(TextLib::TextEntry(
                kind == kResearchPanel ? "CAREER_GARAGE_NEW_RESEARCH_TEXT" : "CAREER_OFFICE_NEW_NEGOTIATION_TEXT", 0));
        }
        view->CommitChanges();
    }
    // Each move starts the wait from zero, so running quickly through the rows reveals nothing
    // until the cursor rests.
    m_fPanelTimer = 0.0f;
    m_bPanelPending = true;
    m_panelKind = kind;
    static const ZUN::CObjectId kClipAction("CareerMainMenuContent");
    // The clip gets 0 when the wait begins and 1 from UpdatePanel when it ends.
    GetMainPageAction(kClipAction)({ZUN::GVariant::FromText("MOV_info"), ZUN::GVariant::FromInt(0)});
    Widgets::DataView::DynamicMenuBarNewDataView* bar = MenuBar();
    // Without the test for a negative index, row 0's description would appear for a cursor that is
    // on no row.
    if (bar && index >= 0 && m_uiSelectedButton < bar->Buttons.GetCount())
        FrontEnd::ChangeNavBarDescription(bar->Buttons.Row(m_uiSelectedButton).Description.Get());
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", !IsButtonLocked(m_uiSelectedButton));
}

void CareerMainMenuController::Update(float dt)
{
    UpdatePanel(dt);
    // The first frame finds a change (the watch starts on the other state): the nav bar's
    // list is the page's own once the bar's own controller has filled it.
    if (const bool autosave = IsAutosaveOn(); autosave != m_bStoredAutosave) {
        // Remembered before loading, so the list is filled once for each change and not in every
        // frame.
        m_bStoredAutosave = autosave;
        LoadNavBar(autosave);
    }
}

// Adds up frame times until the delay is reached, then acts once: clearing the pending flag stops
// it until the next move. Were kPanelDelay 0.5 with frames of 0.2, the sums 0.2 and 0.4 would wait
// and 0.6 would reveal the panel.
void CareerMainMenuController::UpdatePanel(float dt)
{
    if (!m_bPanelPending) return;
    m_fPanelTimer += dt;
    if (m_fPanelTimer < kPanelDelay) return;
    m_bPanelPending = false;
    if (DataView::CareerMainMenuDataView* view = GetDataView()) {
        // With kNoPanel neither panel is shown, yet the commit and the clip action below still
        // run.
        if (m_panelKind == kEventPanel) view->EventMovVisible.Set(true);
        else if (m_panelKind == kResearchPanel || m_panelKind == kNegotiationPanel) view->ResearchesVisible.Set(true);
        view->CommitChanges();
    }
    static const ZUN::CObjectId kClipAction("CareerMainMenuContent");
    GetMainPageAction(kClipAction)({ZUN::GVariant::FromText("MOV_info"), ZUN::GVariant::FromInt(1)});
}

void CareerMainMenuController::RunCheat(int32_t number)
{
    // The cases must match the numbers in kCheats; the three research cheats share one lookup of
    // the office module.
    switch (number) {
    case 12: GrantCheatReward("CheatReputationReward"); break;
    case 13: GrantCheatReward("CheatMoneyReward"); break;
    case 14: AddRespectEverywhere(); break;
    case 15:
    case 16:
    case 17:
        if (ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this)) {
            if (number == 15) office->IncreaseSkillBonus1();
            else if (number == 16) office->IncreaseSkillBonus2();
            else office->IncreaseSkillBonus3();
        }
        break;
    case 24: BuyAllCars(); break;
    default: break;
    }
}

void CareerMainMenuController::GrantCheatReward(const char* reward)
{
    ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    const DB::CareerReward* entry = DB::GetCareerOrganizationReward(ZUN::CObjectId(reward), 0);
    // Without the module or the reward's record nothing is granted.
    if (unlocks && entry) unlocks->GrantReward(*entry, ZUN::CObjectId(), ZUN::CObjectId());
}

void CareerMainMenuController::AddRespectEverywhere()
{
    ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    if (!unlocks) return;
    // The gains are gathered first and handed over in a single call. They are keyed by the
    // manufacturer's id, so a repeated id would keep one entry instead of adding up.
    SortedIdMap<int32_t> gains;
    for (size_t i = 0; i < DB::GetManufacturerCount(); ++i)
        if (const DB::Manufacturer* maker = DB::GetManufacturer(i)) gains.InsertOrAssign(maker->GetId(), kCheatRespect);
    unlocks->AddManufacturerRespect(gains);
}

void CareerMainMenuController::BuyAllCars()
{
    ICareerBuyableItemsModule* shop = FrontEnd::GetModule<ICareerBuyableItemsModule>(*this);
    if (!shop) return;
    // In the list's order: a car the money no longer covers is skipped, a cheaper one after
    // it may still be bought.
    for (size_t i = 0; i < DB::GetCareerVehicleCount(); ++i) {
        const DB::CareerVehicle* car = DB::GetCareerVehicle(i);
        // The result of a purchase is not looked at here: the loop goes on to the next car either
        // way.
        if (car && !shop->IsBought(ICareerBuyableItemsModule::kCar, car->GetId()))
            shop->Buy(ICareerBuyableItemsModule::kCar, car->GetId());
    }
}
