// The game director: the top-level state machine of the game flow, owned by the application
// object. Four phase states ("IntroFlow", "MainMenu", "GameModeConf", "Race") each run a menu
// flow with the macro controller of their level; the quit dialog floats over any of them
// ("QGE") and sets the quit flag the game behaviour watches. Every frame after its ticks the
// director runs the race controller while a race runs.
#pragma once
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "fsm/FSMMenuStateEventsObserver.h"
#include "game/flow/director/DUN_GameModel.h"
#include "game/flow/director/XR_GDController.h"
#include "game/menu/testing/InputScript.h"
#include "libs/genericlib/Publisher.h"
#include "libs/text/TextDictionarySet.h"

class CXR_ZPlayer;
class FSMMenuState;
class IGameFlowHost;

class CGDController : public CXR_GDController {
public:
    class CInitState;
    class CMainMenu;
    class CGameModeConf;
    class CRaceState;

    // The nine menu dictionaries, in the order they are loaded.
    static constexpr const char* kMenuDictionaries[] = {
        "Menu\\Text\\Common_Dictionary.xml", "Menu\\Text\\Common_MSG.xml",  "Menu\\Text\\Racing_Dictionary.xml",
        "Menu\\Text\\Common_Platform.xml",   "Menu\\Text\\QEL_DB.xml",      "Menu\\Text\\QEL_MSG.xml",
        "Menu\\Text\\QEL_Texts.xml",         "Menu\\Text\\QEL_SaveData.xml", "Menu\\Text\\QEL_Platform.xml"};
    // The list of the menu flow files, read once at start-up.
    static constexpr const char* kFlowDescriptorList = "Data\\FSM\\FSMDescriptorList.xml";
    // The list of the UI page descriptor files.
    static constexpr const char* kPageDescriptorList = "Data\\UI\\DescriptorList.xml";
    // Frames a second the menus count their waits in.
    static constexpr int32_t kMenuFrameRate = 30;

    // The host is the application that runs the flow, handed on to the phases, the quit
    // question and the controllers they make (the published one when none is given).
    explicit CGDController(IGameFlowHost* host = nullptr);
    ~CGDController() override;

    // The application's UI movie player, handed over before Init when the application has
    // one: the menu texts then go into its dictionaries.
    void SetUIPlayer(CXR_ZPlayer* player) { m_pUIPlayer = player; }
    CXR_ZPlayer* GetUIPlayer() const { return m_pUIPlayer; }

    // The director's start-up: the registrations, the menu flow files, the menu
    // dictionaries, the six states, the machine's reset to "IntroFlow" (entered at the next
    // tick).
    void Init() override;
    void BuildStateMachine();
    // Start-up registrations, before any descriptor list is read: the page factory's classes
    // and their descriptor properties, then the career pages', then the menu flows' states.
    void RegisterPageCreators();
    void RegisterCareerPageCreators();
    void RegisterStateCreators();
    // How many menu flows the flow files gave and, when any file or flow was refused, how
    // many problems and the first of them; false in that case.
    bool DescribeMenuFlows(std::string& o_note) const;
    // Whether the flow of the first phase (the start-up's pages) was read; the note names it,
    // and says why the start-up has nothing to show when it was not.
    bool DescribeStartFlow(std::string& o_note) const;
    // Once per frame after the machine's ticks: the race controller while a race runs, and
    // the fade.
    void UpdateFrame(float total, float step) override;

    // 1 once the player has confirmed quitting.
    int32_t GetQuit() const { return m_iQuit; }
    void SetQuit() { m_iQuit = 1; }
    // The quit dialog's answers: 1 for "YES", 0 for "NO".
    void QuitAnswerAction(int32_t answer) { m_iQuit = answer != 0 ? 1 : 0; }
    bool IsQuitDialogEnabled() const { return m_bQuitDialogEnabled; }
    void SetQuitDialogEnabled(bool enabled) { m_bQuitDialogEnabled = enabled; }
    // 0: no race runs; 2: a race runs under the director.
    int32_t GetRaceMode() const { return m_iRaceMode; }
    void SetRaceMode(int32_t mode) { m_iRaceMode = mode; }
    // The fade the race asks for, as the 2D layer's alpha (0 without a race).
    uint8_t GetFadeAlpha() const { return m_uiFadeAlpha; }
    static uint8_t FadeAlphaOf(float level);

    bool IsInitialized() const { return m_bInitialized; }
    // The game quits (its main loop ended): an options change not saved yet, confirmed on an
    // options page the window was closed on, is saved now, `frame` run after each step of the
    // save (the application's frame: the save layer's step and the notice the save shows)
    // until the save ends (a bound only a hung save reaches). False when nothing was pending.
    bool SavePendingOptionsAtQuit(const std::function<void()>& frame);
    // The phase whose entry stops the engine's main loop (a run that ends on reaching the
    // main menu); empty: none. Set for the process, before or after the director is made.
    static void SetStopPhase(const std::string& phase);
    // Whether the stop phase was entered and stopped the loop since it was set.
    static bool HasStoppedInPhase();
    // The player inputs played on the current phase's pages and flow, one frame of the
    // script each frame from the next one on (`Qel2 --input-script=FILE`), and what they did.
    static void SetInputScript(std::vector<FrontEnd::InputScriptStep> steps);
    static const std::vector<std::string>& GetInputScriptLog();
    // The script's first wait the run has not met, or null.
    static const FrontEnd::InputScriptStep* GetUnmetInputScriptWait();
    // The wall-clock seconds the script waits for one state before it gives up and the main
    // loop ends (a check whose game never gets there ends with what it saw); 0: for good.
    static void SetInputScriptPatience(double seconds);
    // Whether the script gave up on its unmet wait.
    static bool HasInputScriptGivenUp();
    // The race flow's states entered in the race phase ("flow/state", comma-separated) and
    // the cars' finishes the flow saw ("car N in T s"), over the program's run.
    static const std::string& GetRaceStateLog();
    static const std::string& GetRaceFinishLog();
    // When each race's extra time started on its race clock ("from T s", comma-separated).
    static const std::string& GetRaceExtraTimeLog();
    // The phase the director is in (the quit dialog's floor while it shows); null before
    // the first tick.
    FSMMenuState* GetCurrentPhase();
    // The menu texts: the UI player's dictionaries, or the director's own without a player.
    TextDictionarySet& GetMenuTexts();
    CDUN_GameModel& GetGameModel() { return m_gameModel; }
    // The phase states pass their flows' notices on through it (to the 3D backgrounds and
    // the career tutorial).
    PublisherHelper<FSMMenuStateEventsObserver>& GetStateEventPublisher() { return m_stateEvents; }
    FSMMenuState* GetPhaseState(const char* name) const;
    CFSMState* GetQuitDialogState() const { return m_pQuitDialog; }

    // The director the menu-flow states talk to; null before one was initialised.
    static CGDController* GetInstance();

private:
    void DestroyStates();

    int32_t m_iRaceMode = 0;
    CDUN_GameModel m_gameModel;
    PublisherHelper<FSMMenuStateEventsObserver> m_stateEvents;
    int32_t m_iQuit = 0;
    bool m_bQuitDialogEnabled = true;
    bool m_bInitialized = false;
    uint8_t m_uiFadeAlpha = 0;
    TextDictionarySet m_menuTexts;
    CXR_ZPlayer* m_pUIPlayer = nullptr;
    FSMMenuState* m_pPhases[4] = {nullptr, nullptr, nullptr, nullptr};
    CFSMState* m_pQuitDialog = nullptr;
    CFSMState* m_pBackTracer = nullptr;
    IGameFlowHost* m_pHost;
};
