#include "game/careerpages/CareerMainMenuController.h"

#include <string_view>

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerStats.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/dataviews/CareerMainMenuDataView.h"
#include "game/dialogs/DialogHelper.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/CheatManager.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"

namespace {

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

} // namespace

CareerMainMenuController::CareerMainMenuController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
    m_panels = {{"BTN_EVENTS", kEventPanel}, {"BTN_GARAGE", kResearchPanel}, {"BTN_OFFICE", kNegotiationPanel}};
    // A cheat runs once a press: only its press handler is set (a release running it again
    // would grant each reward twice).
    for (const CheatRow& cheat : kCheats)
        CheatManager::GetInstance().Register(
            CheatAction(cheat.number, cheat.name, [this](int32_t number) { RunCheat(number); }, nullptr, 0));
    if (ICareerStats* stats = FrontEnd::GetModule<ICareerStats>(*this)) stats->Refresh();
    if (dblib::UnlockableMng* achievements = DB::GetAchievements()) achievements->NotifyEvent("CAREER_MAIN_MENU", true);
}

CareerMainMenuController::~CareerMainMenuController()
{
    for (const CheatRow& cheat : kCheats) CheatManager::GetInstance().Unregister(cheat.number);
}

DataView::CareerMainMenuDataView* CareerMainMenuController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerMainMenuDataView>();
}

void CareerMainMenuController::OnActivate()
{
    DataView::CareerMainMenuDataView* view = GetDataView();
    if (!view) return;
    FillSummary(*view);
    view->CommitChanges();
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
            const DB::Rally* rally = nullptr;
            if (event->m_oType.EqualsName("Championship") || event->m_oType.EqualsName("Rally"))
                rally = DB::FindRally(rallyId);
            else if (event->m_oType.EqualsName("Tournament"))
                // A tournament races its one stage throughout.
                if (const DB::CareerTournament* tournament = DB::FindCareerTournament(rallyId))
                    rally = DB::FindRallyOfStage(tournament->m_oTrack);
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
    const auto found = m_panels.find(name ? name : "");
    return found == m_panels.end() ? kNoPanel : PanelKind(found->second);
}

void CareerMainMenuController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    // The page's back button: the flow leaves the career for the main menu.
    if (FrontEnd::EventIs(name, "BACK")) FrontEnd::FireLabel(*this, "BACK");
    // A page whose menu bar is its own (a static bar, no bar controller beside it): the
    // chosen button's response goes to the flow as the bar's controller would send it.
    else if (FrontEnd::EventIs(name, "MenuBarItemSelected") && value.IsText() && !value.GetStringRef().empty())
        FrontEnd::FireLabel(*this, value.GetStringRef().c_str());
}

void CareerMainMenuController::ShowFirstTimeDialogs()
{
    ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    if (!tutorial) return;
    DialogHelper* dialogs = GetDialogHelper();
    const auto open = [&](const ZUN::CObjectId& trigger) {
        return dialogs && dialogs->OpenTrigger(trigger, this, GetRegistry(), GetOwner());
    };
    if (!tutorial->IsTutorialOver() && !tutorial->IsCurrentStepShown()) {
        const ZUN::CObjectId dialog = tutorial->GetDialog();
        const bool opened = !dialog.IsEmpty() && open(dialog);
        tutorial->MarkCurrentStepShown();
        if (opened) return;
    }
    static const ZUN::CObjectId kRespect("FirstTimeQelRespect"), kChampion("FirstTimeQelChampion");
    if (tutorial->HasAppliedRespect() && tutorial->IsFirstTime(kRespect) && open(kRespect)) return;
    if (tutorial->HasQelChampionshipWin() && tutorial->IsFirstTime(kChampion)) open(kChampion);
}

void CareerMainMenuController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) return ShowFirstTimeDialogs();
    if (!FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) return HandleEvent(name, value);
    const int32_t index = value.GetInt();
    m_uiSelectedButton = index < 0 ? 0 : uint32_t(index);
    const PanelKind kind = index < 0 ? kNoPanel : PanelOfButton(m_uiSelectedButton);
    if (DataView::CareerMainMenuDataView* view = GetDataView()) {
        view->ResearchesVisible.Set(false);
        view->EventMovVisible.Set(false);
        if (kind == kResearchPanel || kind == kNegotiationPanel) {
            view->ResearchesTitle.Set(TextLib::TextEntry(
                kind == kResearchPanel ? "CAREER_GARAGE_RESEARCH_STATUS" : "CAREER_OFFICE_NEGOTIATION_STATUS", 0));
            view->ResearchesTitleNew.Set(TextLib::TextEntry(
                kind == kResearchPanel ? "CAREER_GARAGE_NEW_RESEARCH_TEXT" : "CAREER_OFFICE_NEW_NEGOTIATION_TEXT", 0));
        }
        view->CommitChanges();
    }
    m_fPanelTimer = 0.0f;
    m_bPanelPending = true;
    m_panelKind = kind;
    static const ZUN::CObjectId kClipAction("CareerMainMenuContent");
    GetMainPageAction(kClipAction)({ZUN::GVariant::FromText("MOV_info"), ZUN::GVariant::FromInt(0)});
}

void CareerMainMenuController::Update(float dt)
{
    if (!m_bPanelPending) return;
    m_fPanelTimer += dt;
    if (m_fPanelTimer < kPanelDelay) return;
    m_bPanelPending = false;
    if (DataView::CareerMainMenuDataView* view = GetDataView()) {
        if (m_panelKind == kEventPanel) view->EventMovVisible.Set(true);
        else if (m_panelKind == kResearchPanel || m_panelKind == kNegotiationPanel) view->ResearchesVisible.Set(true);
        view->CommitChanges();
    }
    static const ZUN::CObjectId kClipAction("CareerMainMenuContent");
    GetMainPageAction(kClipAction)({ZUN::GVariant::FromText("MOV_info"), ZUN::GVariant::FromInt(1)});
}

void CareerMainMenuController::RunCheat(int32_t number)
{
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
    if (unlocks && entry) unlocks->GrantReward(*entry, ZUN::CObjectId(), ZUN::CObjectId());
}

void CareerMainMenuController::AddRespectEverywhere()
{
    ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    if (!unlocks) return;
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
        if (car && !shop->IsBought(ICareerBuyableItemsModule::kCar, car->GetId()))
            shop->Buy(ICareerBuyableItemsModule::kCar, car->GetId());
    }
}
