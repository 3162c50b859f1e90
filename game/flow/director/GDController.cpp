#include "game/flow/director/GDController.h"

#include "game/flow/modes/LeaderboardGhostPageController.h"
#include "game/flow/race/OrbitController.h"
#include "game/flow/modes/RecordUploadController.h"
#include "game/menu/controllers/PageControllerCreator.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "libs/widget/IModelFactory.h"
#include "game/dataviews/PTK_ModelFactory.h"
#include "game/flow/director/IGameFlowHost.h"
#include "game/flow/director/DUNSettings.h"
#include "game/flow/director/GDPhaseStates.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/states/SaveSystemState.h"
#include "platform/engine/Threads.h"
#include "game/flow/director/QuitGameDialog.h"
#include "game/flow/program/StartReport.h"
#include "game/flow/race/RaceController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/states/DialogStateRows.h"
#include "game/flow/states/GameFlowStateRows.h"
#include "game/menu/testing/InputScriptPlayer.h"
#include "libs/savesystem/WINPC_AchievementWrapper.h"
#include "libs/savesystem/PCProfileMng.h"
#include "fsm/FSMFactory.h"
#include "fsm/ProceedState.h"
#include "game/registration/CareerPageRows.h"
#include "game/registration/FrontEndCreatorRows.h"
#include "game/registration/PageCreatorRows.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "fsm/FSMMenuStateEventsObserver.h"
#include "libs/genericlib/Publisher.h"
#include "libs/db/DataContentRegistry.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/PlixPreloader.h"
#include "libs/plixplayer/TextureLibrarySets.h"
#include "fsm/LayerManager.h"
#include "fsm/MenuFSM.h"
#include "fsm/State.h"
#include "libs/widget/PageFactory.h"
#include "platform/render/Engine.h"

namespace {

CGDController* g_director = nullptr;
std::string g_stopPhase;
bool g_stoppedInPhase = false;

// The race flow's states as they were entered while the director was in its race phase, and
// each car's finish as the flow saw it: what a run reports once the race is gone.
std::string g_raceStates;
std::string g_raceFinishes;
// When each race's extra time started, on its race clock: the online race starts it when the
// first other machine's result reaches it, which a loaded machine reads late.
std::string g_raceExtraTimes;

class RaceExtraTimeRecorder : public IObject {
public:
    void Watch(CAbsRace* race)
    {
        if (race) race->AddObserver(this);
    }
    void OnNotify(IObject* source, int32_t event, uintptr_t) override
    {
        const auto* race = dynamic_cast<const CAbsRace*>(source);
        if (event != RaceEvent_ExtraTimeStarted || !race) return;
        char line[48];
        std::snprintf(line, sizeof(line), "from %.2f s", double(race->GetRaceClock()));
        g_raceExtraTimes += std::string(g_raceExtraTimes.empty() ? "" : ", ") + line;
    }
};
RaceExtraTimeRecorder g_extraTimeRecorder;

class RaceStateRecorder : public FSMMenuStateEventsObserver {
public:
    void OnStateChanged(const char* flow, const char*, const char* to, const FSMTagArray&, const FSMTagArray&) override
    {
        const FSMMenuState* phase = g_director ? g_director->GetCurrentPhase() : nullptr;
        if (!phase || std::string_view(phase->GetName()) != "Race") return;
        g_raceStates += std::string(g_raceStates.empty() ? "" : ", ") + (flow ? flow : "") + "/" + (to ? to : "");
        const CAbsRace* race = CurrentRace.Get();
        if (race != m_pRace) {
            m_pRace = race;
            m_uFinished = 0;
            g_extraTimeRecorder.Watch(CurrentRace.Get());
        }
        const CXR_BaseVehicleManager* cars = race ? race->GetVehicleManager() : nullptr;
        for (int i = 0; cars && i < cars->GetVehicleCount() && i < 32; ++i) {
            const CXR_BaseVehicle* car = cars->GetVehicle(i);
            const CAbsVehicleResults* results = car ? car->GetResults() : nullptr;
            if (!results || !results->bFinish || ((m_uFinished >> i) & 1u)) continue;
            m_uFinished |= 1u << i;
            char line[64];
            // A race of laps (a super special stage's) says how many the car ran.
            if (results->iLap > 1)
                std::snprintf(line, sizeof(line), "car %d in %.2f s after %d laps", i, double(results->fRaceTime),
                              int(results->iLap));
            else
                std::snprintf(line, sizeof(line), "car %d in %.2f s", i, double(results->fRaceTime));
            g_raceFinishes += std::string(g_raceFinishes.empty() ? "" : ", ") + line;
        }
    }

private:
    const CAbsRace* m_pRace = nullptr;
    uint32_t m_uFinished = 0;
};

RaceStateRecorder g_raceRecorder;
SubscriberHelper<FSMMenuStateEventsObserver> g_raceRecording(&g_raceRecorder);
FrontEnd::InputScriptPlayer g_inputScript;
// How long, on the wall clock, the script waits for one state, and since when it waits for
// the one it waits for now.
double g_scriptPatience = 0.0;
const FrontEnd::InputScriptStep* g_watchedWait = nullptr;
std::chrono::steady_clock::time_point g_watchedSince;

struct TransitionRow {
    int from; // phase index: 0 IntroFlow, 1 MainMenu, 2 GameModeConf, 3 Race
    const char* event;
    int to;
    const char* parameter; // null: none
};

const TransitionRow kTransitions[] = {
    {0, "EXIT_PROCEED", 1, nullptr},
    {0, "EXIT_PROFILE", 1, nullptr},
    {0, "EXIT_INVITE", 1, "ENTER_INVITE"},
    {1, "EXIT_PROFILE", 0, "EXIT_PROFILE"},
    {1, "EXIT_INVITE", 0, "EXIT_INVITE"},
    {1, "EXIT_TO_CAREER", 2, "CAREER"},
    {1, "EXIT_TO_SSTAGE", 2, "SINGLE_STAGE"},
    {1, "EXIT_TO_RALLY", 2, "RALLY"},
    {1, "EXIT_TO_CHAMP", 2, "CHAMPIONSHIP"},
    {1, "EXIT_TO_TATTACK", 2, "TIMEATTACK"},
    {1, "EXIT_TO_SUPER_STAGE", 2, "SUPERSTAGE"},
    {1, "EXIT_TO_ACADEMY", 2, "ACADEMY"},
    {1, "EXIT_TO_ONLINE", 2, "ONLINE"},
    {1, "EXIT_TO_PSSTAGE", 2, "PARTY_SINGLE_STAGE"},
    {1, "EXIT_TO_PRALLY", 2, "PARTY_RALLY"},
    {1, "EXIT_TO_PCHAMP", 2, "PARTY_CHAMPIONSHIP"},
    {2, "EXIT_PROFILE", 1, "EXIT_PROFILE"},
    {2, "EXIT_INVITE", 1, "EXIT_INVITE"},
    {2, "EXIT_ERROR", 1, nullptr},
    {2, "EXIT_BACK", 1, nullptr},
    {2, "EXIT_TO_RACE", 3, nullptr},
    {2, "EXIT_TO_RACE_SSTAGE", 3, "SSTAGE"},
    {2, "EXIT_TO_SUPER_STAGE", 3, "SUPER_STAGE"},
    {2, "EXIT_TO_RACE_TATTACK", 3, "TIME_ATTACK"},
    {2, "EXIT_TO_RACE_ONLINE", 3, "ONLINE"},
    {2, "EXIT_TO_RACE_RALLY", 3, "RALLY"},
    {2, "EXIT_TO_RACE_PRALLY", 3, "RALLY_PARTY"},
    {2, "EXIT_TO_RACE_PSSTAGE", 3, "SSTAGE_PARTY"},
    {2, "EXIT_TO_RACE_PCHAMP", 3, "CHAMP_PARTY"},
    {2, "EXIT_TO_RACE_CHALL", 3, "CHALLENGE"},
    {2, "EXIT_TO_RACE_CHAMP", 3, "CHAMP"},
    {2, "EXIT_TO_RACE_FIRST_EVENT", 3, "CAREER_FIRST_EVENT"},
    {2, "EXIT_TO_RACE_CAREER_CHAMP", 3, "CAREER_CHAMP"},
    {2, "EXIT_TO_RACE_CAREER_RALLY", 3, "CAREER_RALLY"},
    {2, "EXIT_TO_RACE_CAREER_SSTAGE", 3, "CAREER_SSTAGE"},
    {2, "EXIT_TO_RACE_CAREER_START", 3, "CAREER_START"},
    {2, "EXIT_TO_RACE_CAREER_TOUR", 3, "CAREER_TOUR"},
    {3, "EXIT_PROFILE", 2, "EXIT_PROFILE"},
    {3, "EXIT_INVITE", 2, "EXIT_INVITE"},
    {3, "EXIT_LEAVE_RACE", 2, "FromRace"},
    {3, "EXIT_ERROR", 2, "FromRace_Error"},
    {3, "FORCED_EXIT", 2, "FromRace_Forced"},
    {3, "FORCED_EXIT_TO_MAIN", 2, "FromRace_ForcedToMain"},
    {3, "RETIRED_FROM_EVENT", 2, "FromRace_RetiredFromEvent"},
};

bool QuitDialogEnabled(CFSMState* state)
{
    auto* director = state ? dynamic_cast<CGDController*>(state->GetMachine()) : nullptr;
    return director && director->IsQuitDialogEnabled();
}

} // namespace

// The profile manager is made with the online service's numeric ids, which it keeps.
CGDController::CGDController(IGameFlowHost* host) : m_pHost(host)
{
    CXR_PCProfileMng::GetOrCreate(3712, 13677);
    // The option switches of the pages make their lists through the game's factory.
    SetModelFactory(PTK_ModelFactory::GetInstance());
}

CGDController::~CGDController()
{
    if (g_director == this) {
        g_director = nullptr;
        g_raceRecording.SetPublisher(nullptr);
    }
    DestroyStates();
    m_stateEvents.Destroy();
    if (GetModelFactory() == PTK_ModelFactory::GetInstance()) SetModelFactory(nullptr);
}

TextDictionarySet& CGDController::GetMenuTexts()
{
    return m_pUIPlayer ? m_pUIPlayer->GetTextDictionarySet() : m_menuTexts;
}

CGDController* CGDController::GetInstance() { return g_director; }

void CGDController::DestroyStates()
{
    // The states are the director's: the sub-states first, then the top-level ones (the
    // macro controllers pop the stack from the top down).
    delete m_pBackTracer;
    delete m_pQuitDialog;
    for (int i = 3; i >= 0; --i) delete m_pPhases[i];
    m_pBackTracer = m_pQuitDialog = nullptr;
    for (FSMMenuState*& p : m_pPhases) p = nullptr;
}

void CGDController::Init()
{
    RegisterPageCreators();
    RegisterCareerPageCreators();
    RegisterStateCreators();
    // The menus count their waits at their own rate, set before any flow is made.
    ProceedState::SetWaitFrameRate(kMenuFrameRate);
    if (CFSMFactory* flows = CFSMFactory::GetInstance()) flows->LoadDescriptorList(kFlowDescriptorList);
    // Data packs may add texture sets and menu preloads: their lists go into the table of
    // named data lists (a list that could not be made stays out, which reads as none).
    RegisterDataContentList(ZUN::CObjectId("TextureLibrarySet"), TextureLibrarySets::GetInstance());
    RegisterDataContentList(ZUN::CObjectId("MenuPreload"), CXR_ZPlixPreloader::GetInstance());
    // The pages are built on the UI player, bound to the layer manager's shared data views.
    if (auto* pages = Widgets::Descriptors::CPageFactory::GetInstance()) {
        pages->SetPlayer(m_pUIPlayer);
        if (auto* layers = Layers::LayerManager::GetInstance()) layers->ServeDataViews(*pages);
        pages->LoadDescriptorList(kPageDescriptorList);
    }
    // Still to come with its library: the menus' list models.
    if (CDUNSettings* settings = m_gameModel.GetSettings()) {
        settings->ApplyStartup();
        // The input scripts: one the program lacks or refuses leaves keys and pads dead where it
        // was to bind them, which is said at once rather than found on the first press.
        const std::string& refused = settings->GetStartupReport();
        StartReport::Get().AddResult("input scripts", refused.empty(),
                                     refused.empty() ? "the menus' and the race's action maps loaded"
                                                     : refused.substr(0, refused.size() - 1));
        if (!refused.empty()) std::fprintf(stderr, "Qel2: %s", refused.c_str());
    }
    TextDictionarySet& texts = GetMenuTexts();
    for (const char* dictionary : kMenuDictionaries) texts.LoadDictionary(dictionary);
    // The platform's achievement service, made once for the program.
    static WINPC_AchievementWrapper s_achievements;
    if (!IAchievementWrapper::GetInstance()) IAchievementWrapper::SetInstance(&s_achievements);
    g_director = this;
    g_raceRecording.SetPublisher(&m_stateEvents);
    BuildStateMachine();
    CFSMMachine::Init();
    m_bInitialized = true;
}

void CGDController::RegisterPageCreators()
{
    if (auto* factory = Widgets::Descriptors::CPageFactory::GetInstance()) Registration::RegisterPageCreators(*factory);
    // The page controllers, made by class id when their pages open; the photo-mode page's
    // drives the race's photo helper and save state, and the record upload page the ghost
    // upload flow, which live in this library.
    if (CFSMFactory* flows = CFSMFactory::GetInstance()) {
        Registration::RegisterControllerCreators(*flows);
        FrontEnd::RegisterPageController<OrbitController>(*flows);
        FrontEnd::RegisterPageController<RecordUploadController>(*flows);
        // The ghost records page downloads and saves through the game's transfer and save
        // system, which live in this library.
        flows->RegisterControllerCreator(&CreateControllerObject<LeaderboardGhostPageController>,
                                         OL_LeaderboardGhostController::kType.GetId());
    }
}

void CGDController::RegisterCareerPageCreators()
{
    // The career's page controllers, then its views and data views, from the career
    // libraries the program loaded.
    if (CFSMFactory* flows = CFSMFactory::GetInstance()) Registration::RegisterCareerControllerCreators(*flows);
    if (auto* factory = Widgets::Descriptors::CPageFactory::GetInstance())
        Registration::RegisterCareerPageCreators(*factory);
}

void CGDController::RegisterStateCreators()
{
    CFSMFactory* flows = CFSMFactory::GetInstance();
    if (!flows) return;
    Registration::RegisterStateCreators(*flows);
    // The game-flow states build on the menu flows' bases, whose properties they copy.
    GameFlow::RegisterStateCreators(*flows);
    GameFlow::RegisterDialogStateCreators(*flows);
}

bool CGDController::DescribeMenuFlows(std::string& o_note) const
{
    CFSMFactory* flows = CFSMFactory::GetInstance();
    if (!flows) {
        o_note = "no flow factory";
        return false;
    }
    // Every file left out or refused is named in the factory's reports; the first stands here.
    o_note = std::to_string(flows->GetFSMCount()) + " flows";
    if (!flows->GetReports().empty())
        o_note += "; " + std::to_string(flows->GetReportCount()) + " problems, first: " + flows->GetReports().front();
    return flows->GetReportCount() == 0;
}

bool CGDController::DescribeStartFlow(std::string& o_note) const
{
    const std::string name = m_pPhases[0] ? m_pPhases[0]->GetFlowName() : std::string();
    const CFSMFactory* flows = CFSMFactory::GetInstance();
    if (!name.empty() && flows && flows->FindFSMDescriptor(name.c_str())) {
        o_note = name;
        return true;
    }
    o_note = (name.empty() ? std::string("the first phase names no flow") : name + " was not read") +
             ": the start-up has nothing to show";
    return false;
}

void CGDController::BuildStateMachine()
{
    if (m_pPhases[0]) return;
    m_pPhases[0] = new CInitState(m_pHost);
    m_pPhases[1] = new CMainMenu();
    m_pPhases[2] = new CGameModeConf();
    m_pPhases[3] = new CRaceState(m_pHost);
    static constexpr const char* kNames[] = {"IntroFlow", "MainMenu", "GameModeConf", "Race"};
    static constexpr const char* kFlows[] = {"InitFlow", "MainMenu", nullptr, nullptr};
    for (int i = 0; i < 4; ++i) {
        m_pPhases[i]->SetNameId(kNames[i]);
        m_pPhases[i]->SetStateEventPublisher(&m_stateEvents);
        if (kFlows[i]) m_pPhases[i]->SetFlowName(kFlows[i]);
    }
    SetInitialState(m_pPhases[0]);
    for (FSMMenuState* phase : m_pPhases) AddState(phase);
    for (const TransitionRow& row : kTransitions)
        m_pPhases[row.from]->AddTransition(row.event, nullptr, m_pPhases[row.to], row.parameter);

    auto* quit = new QuitGameDialog(m_pHost);
    m_pQuitDialog = quit;
    quit->SetNameId("QuitDialog");
    quit->SetFloating(true);
    AddGlobalState(quit);
    AddGlobalTransition("QGE", &QuitDialogEnabled, quit);
    m_pBackTracer = new CBackTracer();
    m_pBackTracer->SetNameId("QuitDialogBackTracer");
    // "YES" leaves for the state the dialog floats over; "NO" through the back tracer, which
    // stops at that state without entering it again; "CANCEL" acts as "NO".
    quit->AddTransition("YES", nullptr, nullptr);
    quit->AddTransition("NO", nullptr, m_pBackTracer);
    quit->AddTransition("CANCEL", nullptr, m_pBackTracer);
    quit->AddTransition("PLAYER_BACK", nullptr, quit);
    quit->SetDialogName("QuitDialog");
    quit->AddState(m_pBackTracer);
    m_pBackTracer->AddTransition("PROCEED", nullptr, nullptr);
}

FSMMenuState* CGDController::GetPhaseState(const char* name) const
{
    for (FSMMenuState* phase : m_pPhases)
        if (phase && name && std::strcmp(phase->GetName(), name) == 0) return phase;
    return nullptr;
}

uint8_t CGDController::FadeAlphaOf(float level)
{
    const float alpha = level * 255.0f;
    if (!(alpha > 0.0f)) return 0;
    if (alpha >= 255.0f) return 255;
    return uint8_t(std::trunc(alpha));
}

void CGDController::SetStopPhase(const std::string& phase)
{
    g_stopPhase = phase;
    g_stoppedInPhase = false;
}

bool CGDController::HasStoppedInPhase() { return g_stoppedInPhase; }

namespace {

// A scripted choice goes to the running phase's mode, as its selection pages would hand it.
std::string TakeScriptedChoice(const std::string& what, const std::string& key)
{
    CGDController* director = CGDController::GetInstance();
    FSMMenuState* phase = director ? director->GetCurrentPhase() : nullptr;
    CMacroController* controller = phase ? phase->GetMacroController() : nullptr;
    IPlayerChoices* choices = controller ? controller->GetModule<IPlayerChoices>() : nullptr;
    if (!choices) return "no choices for " + what + ":" + key;
    const ZUN::CObjectId id(key.c_str());
    bool taken = false;
    if (what == "players") {
        int32_t count = 0;
        for (char c : key) count = c >= '0' && c <= '9' && count < 100 ? count * 10 + (c - '0') : -1;
        taken = count > 0 && choices->SetNumPlayers(count);
    } else if (what == "driver") {
        taken = choices->SetPilot(0, id);
    } else if (what == "category") {
        taken = choices->SetTeamCategory(id);
    } else if (what == "roster") {
        taken = choices->SetRoster(id);
    } else if (what == "track") {
        taken = choices->SetTrack(id);
    }
    return (taken ? "choose " : "refused ") + what + ":" + key;
}

} // namespace

void CGDController::SetInputScript(std::vector<FrontEnd::InputScriptStep> steps)
{
    g_inputScript = FrontEnd::InputScriptPlayer();
    g_inputScript.SetSteps(std::move(steps));
    g_inputScript.SetChoiceHandler(&TakeScriptedChoice);
}

const std::vector<std::string>& CGDController::GetInputScriptLog() { return g_inputScript.GetLog(); }

const FrontEnd::InputScriptStep* CGDController::GetUnmetInputScriptWait() { return g_inputScript.GetUnmetWait(); }

void CGDController::SetInputScriptPatience(double seconds) { g_scriptPatience = seconds > 0.0 ? seconds : 0.0; }

bool CGDController::HasInputScriptGivenUp() { return g_inputScript.HasGivenUp(); }

const std::string& CGDController::GetRaceStateLog() { return g_raceStates; }

const std::string& CGDController::GetRaceFinishLog() { return g_raceFinishes; }

const std::string& CGDController::GetRaceExtraTimeLog() { return g_raceExtraTimes; }

FSMMenuState* CGDController::GetCurrentPhase()
{
    const CFSMState* state = GetCurrentState();
    if (state == &GetRootState()) state = state->GetParent();
    for (FSMMenuState* phase : m_pPhases)
        if (phase && phase == state) return phase;
    return nullptr;
}

bool CGDController::SavePendingOptionsAtQuit(const std::function<void()>& frame)
{
    // The storage runs on the core's worker, given a moment between frames.
    const auto step = [&frame] {
        if (frame) frame();
        ZUN::Sleep(1);
    };
    constexpr int kMaxSteps = 30000;
    for (FSMMenuState* phase : m_pPhases) {
        auto* menu = phase ? dynamic_cast<CMainMenuMacroController*>(phase->GetMacroController()) : nullptr;
        if (!menu) continue;
        const char* result = menu->SavePendingOptionsAtQuit(step, kMaxSteps);
        if (!result) return false;
        SaveSystemState::NoteEndedRun("SaveOptionsAtQuit", result);
        return true;
    }
    return false;
}

void CGDController::UpdateFrame(float total, float step)
{
    if (g_inputScript.HasSteps()) {
        FSMMenuState* phase = GetCurrentPhase();
        g_inputScript.RunNextFrame(phase ? phase->GetFlow() : nullptr);
    }
    // An invitation the platform handed over (the script's among them) is told to the game's
    // invite module, which passes it to the phase that can take it.
    if (auto* startup = m_pPhases[0] ? dynamic_cast<CInitPhaseMacroController*>(m_pPhases[0]->GetMacroController()) : nullptr)
        startup->GetPlatformInvites().Poll();
    if (g_inputScript.HasSteps()) {
        if (g_scriptPatience > 0.0 && !g_inputScript.HasEnded()) {
            // Counted from the frame the steps before the wait have all run: their own frames
            // (a photo saved over minutes of frames) are the script's, not the game's lateness.
            const FrontEnd::InputScriptStep* wait = g_inputScript.GetLookedAtWait();
            const auto now = std::chrono::steady_clock::now();
            if (wait != g_watchedWait) {
                g_watchedWait = wait;
                g_watchedSince = now;
            } else if (wait && std::chrono::duration<double>(now - g_watchedSince).count() > g_scriptPatience) {
                g_inputScript.GiveUp();
            }
        }
        // The script's end ends the main loop, as the engine's quit does.
        IGameFlowHost* app = IGameFlowHost::Serving(m_pHost);
        if (g_inputScript.HasEnded() && app && app->GetEngine()) app->GetEngine()->Stop();
    }
    if (!g_stopPhase.empty()) {
        const FSMMenuState* phase = GetCurrentPhase();
        IGameFlowHost* app = IGameFlowHost::Serving(m_pHost);
        // The phase's flow first settles: its state runs, its pages shown, and it takes the
        // player's input (a load or save of the flow's has ended).
        const MenuFSM* flow = phase ? phase->GetFlow() : nullptr;
        const State* state = flow ? flow->GetCurrentState() : nullptr;
        const bool settled = !state || (state->GetPhase() == State::kPhaseRunning && state->TakesInput());
        if (phase && g_stopPhase == phase->GetName() && settled && app && app->GetEngine()) {
            app->GetEngine()->Stop();
            g_stoppedInPhase = true;
        }
    }
    if (m_iRaceMode != 2) return;
    // Race mode 2 is set only while a race controller exists.
    if (RaceController* race = RaceController::GetInstance()) race->UpdateFrame(total, step);
    m_uiFadeAlpha = CurrentRace ? FadeAlphaOf(CurrentRace->GetFadeLevel()) : 0;
}
