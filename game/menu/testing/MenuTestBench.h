// The bench the menu pages are tried on: the game's page and flow factories with its class
// rows, a headless movie player, the layer manager, an owning macro controller that records
// what reaches it, and a script of player inputs played frame by frame. It reports what a
// player would see: the running state, the labels the flow took, the values the page reads
// from its controller by path, and what reached the owner.
//
//   MenuTestBench bench("bench_");
//   bench.RegisterController<MyPageController>();
//   bench.LoadPages(pagesXml);
//   bench.LoadFlow(flowXml);
//   bench.Start("Menu");
//   bench.SetScript({{5, MenuTestBench::kConfirm, "BTN_Go"}});
//   bench.Play(30);
//   EXPECT_EQ(bench.GetStateName(), "Next");
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMFactory.h"
#include "fsm/MenuFSMEventsObserver.h"
#include "game/flow/machine/MacroController.h"
#include "game/menu/controllers/PageControllerCreator.h"
#include "game/menu/testing/InputScriptPlayer.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/PageFactory.h"
#include "platform/engine/InputManager.h"

class MenuFSM;
class ViewController;

namespace Layers {
class LayerManager;
}
namespace Widgets {
class View;
}

namespace FrontEnd {

// The owning macro controller of the bench's flow: it keeps every label and event that
// reaches it, oldest first.
class RecordingMacroController : public CMacroController {
public:
    bool OnLabel(const FSMLabel& label) override;
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override;
    const std::vector<std::string>& GetCalls() const { return m_aCalls; }

private:
    std::vector<std::string> m_aCalls;
};

class MenuTestBench : public MenuFSMEventsObserver {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    // What a scripted input does, at the start of its frame: a confirm on the named button
    // of the open pages (as the player's navigation reports a pressed button), a page
    // event sent to the controller of the page that has the named widget, or a label fired
    // at the flow.
    using InputKind = InputScriptStep::Kind;
    static constexpr InputKind kConfirm = InputScriptStep::kConfirm;
    static constexpr InputKind kPageEvent = InputScriptStep::kPageEvent;
    static constexpr InputKind kLabel = InputScriptStep::kLabel;
    using ScriptStep = InputScriptStep;

    // Files are written under the test program's own folder with the prefix given.
    explicit MenuTestBench(std::string filePrefix);
    ~MenuTestBench() override;
    MenuTestBench(const MenuTestBench&) = delete;
    MenuTestBench& operator=(const MenuTestBench&) = delete;

    template <typename T>
    void RegisterController()
    {
        RegisterPageController<T>(*m_pFlows);
    }
    // The menus' action maps (the sample's "Data\\JoyMenuScript.tml" in the game's format)
    // on the bench's engine input, whose devices the script's pad, key and axis steps press;
    // false (with the reason in `error`) when the text is refused.
    bool LoadActionMaps(const std::string& text, std::string* error = nullptr);
    ZUN::CInputManager& GetInput() { return m_input; }

    // A page movie for the bench: one named object (a small shape; a button the navigation
    // can focus and press when its name holds "BTN_") and, when asked, an
    // unnamed backdrop under it; `entryFrames` frames of entry, then "FRM_NAV_EN" where the
    // page stops shown, then "FRM_NAV_EXIT" and `exitFrames` frames of exit. Empty (with
    // the writer's reason in `error`) when it could not be written.
    static std::vector<uint8_t> PageMovie(const char* objectName, int32_t entryFrames = 3, int32_t exitFrames = 2,
                                          bool backdrop = false, std::string* error = nullptr);
    // A descriptor property element: <Property Name="name" Value="value"/>.
    static std::string Prop(const char* name, const std::string& value);

    // A file of the fixture installation; its full path.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string WriteFile(const std::string& name, const std::string& text) const;
    // The page descriptors and the flow file, read as the game reads them; false (with the
    // reasons in GetReports) when they could not be.
    bool LoadPages(const std::string& xml);
    bool LoadFlow(const std::string& xml);
    // Builds the flow of that name owned by the recording macro controller and starts it
    // at the state named (the flow's entry point for ""); false when it could not be made.
    bool Start(const char* flowName, const char* state = "");

    // The script replaces the one before; steps run at the start of their frame.
    void SetScript(std::vector<ScriptStep> script) { m_script.SetSteps(std::move(script)); }
    // The script from text or a file in the game's format (see InputScript); a bad one keeps
    // the script before, and its reasons, one a bad line, are in GetScriptErrors.
    bool SetScriptText(const std::string& text);
    bool LoadScript(const std::string& path);
    const std::vector<std::string>& GetScriptErrors() const { return m_aScriptErrors; }
    // One frame in the game's order: the script's inputs of this frame, the flow, the
    // layer manager's data views, the player.
    void Frame();
    void Play(int32_t frames);
    // Frames until the current state runs with nothing pending (at most `limit`).
    int32_t RunUntilRunning(int32_t limit = 120);

    std::string GetStateName() const;
    // "entered X", "changed A>B", "exiting A" ...: what the flow told its observers.
    const std::vector<std::string>& GetFlowEvents() const { return m_aFlowEvents; }
    // The inputs played, and those that found nothing to act on ("no BTN_x").
    const std::vector<std::string>& GetInputLog() const { return m_script.GetLog(); }
    // The script as it plays: its waits, whether it ended.
    const InputScriptPlayer& GetScript() const { return m_script; }
    // What the owner was told.
    const std::vector<std::string>& GetOwnerCalls() const { return m_owner.GetCalls(); }
    // A value the open page at that position reads from its controller by path (0 when
    // there is no such page or value).
    int32_t ReadInt(int32_t position, const char* path) const;
    Widgets::View* PageAt(int32_t position) const;
    ViewController* ControllerAt(int32_t position) const;
    int32_t GetFrameCount() const { return m_iFrame; }
    // The player's stage as text, a line a movie and a line a placed object below it, in
    // the order drawn, two spaces deeper for each nesting level:
    //   movie GoPage.mwf
    //     1 BTN_Go
    //     2 #5 hidden
    // (depth, instance name or "#" and the character id, and "hidden" when not visible).
    std::string DumpStage() const;
    const std::vector<std::string>& GetReports() const { return m_pFlows->GetReports(); }
    // What the page factory said of the page descriptors it refused or mended.
    const std::vector<std::string>& GetPageReports() const { return m_pages.GetReports(); }

    CFSMFactory& GetFlows() { return *m_pFlows; }
    // The flow Start made (null before).
    MenuFSM* GetFlow() const { return m_pFlow; }
    CXR_ZPlayer& GetPlayer() { return m_player; }

    // MenuFSMEventsObserver
    void OnStateChanged(const char* from, const char* to, const FSMTagArray&, const FSMTagArray&) override;
    void OnStateEntered(const char* state, const FSMTagArray&) override;
    void OnStateReturned(const char* from, const char* to, const FSMTagArray&, const FSMTagArray&) override;
    void OnTransitionStarted(const char* current, const char* target, const FSMTagArray&, const FSMTagArray&) override;
    void OnStateExiting(const char* state, const FSMTagArray&) override;
    void OnBackStarted(const char* current, const char* target, const FSMTagArray&, const FSMTagArray&) override;

private:

    std::string m_szPrefix;
    std::unique_ptr<CFSMFactory> m_pFlows;
    ZUN::CInputManager m_input; // before the player, which reads it
    CXR_ZPlayer m_player;
    Widgets::Descriptors::CPageFactory m_pages;
    Layers::LayerManager* m_pLayers = nullptr;
    RecordingMacroController m_owner;
    MenuFSM* m_pFlow = nullptr;
    SubscriberHelper<MenuFSMEventsObserver> m_flowLink{this};
    InputScriptPlayer m_script;
    std::vector<std::string> m_aScriptErrors;
    std::vector<std::string> m_aFlowEvents;
    int32_t m_iFrame = 0;
};

} // namespace FrontEnd
