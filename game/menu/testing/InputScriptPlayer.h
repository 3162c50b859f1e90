// Plays a script of player inputs on the open pages and a menu flow, frame by frame: the
// menu test bench and `Qel2 --input-script=FILE` play through the same steps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/menu/testing/InputScript.h"

class CXR_ZFlashFile;
class CXR_ZNavigationMng;
class MenuFSM;

namespace Widgets {
class View;
}

namespace FrontEnd {

class InputScriptPlayer {
public:
    // The steps replace the ones before and are played from their start; the frame count goes on.
    void SetSteps(std::vector<InputScriptStep> steps);
    const std::vector<InputScriptStep>& GetSteps() const { return m_aSteps; }
    bool HasSteps() const { return !m_aSteps.empty(); }
    // Runs the steps of the frame given, in the script's order, against the layer manager's
    // open pages and the flow (labels go nowhere without one). The frames are the caller's,
    // one call a frame: before the first wait a step's frame is the caller's; a wait met at a
    // frame starts the count of the steps after it there.
    void RunFrame(int32_t frame, MenuFSM* flow);
    // Runs the steps of its own next frame (counted from 0 at the first call).
    void RunNextFrame(MenuFSM* flow) { RunFrame(m_iFrame++, flow); }
    // Who takes the "choose" steps (what, key): the program's running mode; it answers what
    // the log says of the step. Without one a choice is logged as taken by nobody.
    using ChoiceHandler = std::function<std::string(const std::string& what, const std::string& key)>;
    void SetChoiceHandler(ChoiceHandler handler) { m_choiceHandler = std::move(handler); }
    // "confirm BTN_Go", "event NEXT", "label BACK", "pad 2:start", or "no BTN_x" for an
    // input that found nothing to act on: oldest first.
    const std::vector<std::string>& GetLog() const { return m_aLog; }
    // Whether an end step has run: the run is to end, and no step runs after it.
    bool HasEnded() const { return m_bEnded; }
    // The first wait of the script not met yet, or null.
    const InputScriptStep* GetUnmetWait() const;
    // The wait looked at now, once every step before it has run (the game is waited for), or
    // null while those steps still count their frames.
    const InputScriptStep* GetLookedAtWait() const
    {
        return m_iWaiting < m_aSteps.size() && !m_bEnded ? &m_aSteps[m_iWaiting] : nullptr;
    }
    // Ends the run on its unmet wait, as an end step would, logged as given up: the game
    // never got where the script waits (a check whose run would otherwise go on for good).
    void GiveUp();
    bool HasGivenUp() const { return m_bGivenUp; }

    // Whether the flow stands in the state (or is the flow) of that name, settled, with every
    // open page entered and the page that takes the pads' buttons taking them.
    static bool IsReached(const std::string& name, const MenuFSM* flow);
    // A wait naming "dialog:NAME" is met once that dialog is on screen taking input.
    static constexpr const char* kDialogWaitPrefix = "dialog:";
    // A wait naming "maybe:NAME" is met when NAME is reached; when the next wait of the script is
    // met first it is passed over with the steps up to that wait (a first start's own pages).
    static constexpr const char* kMaybeWaitPrefix = "maybe:";
    static bool IsDialogReached(std::string_view dialog);
    // A wait naming "car:METRES" is met once the player's car has run that far: the source
    // gives the metres it has run, negative while no race runs (the program's race sets it).
    static constexpr const char* kCarWaitPrefix = "car:";
    // A wait naming "car:airborne" is met while the player's car is in the air, one naming
    // "car:airborne:SECONDS" once it has been in the air that long in one jump: the source
    // gives the seconds (the race's clock) since the car left the ground, negative while it
    // is on the ground or no race runs (the program's race sets it); without a source
    // neither is ever met.
    static constexpr const char* kCarAirborneWait = "car:airborne";
    using CarAirborneSource = float (*)();
    static void SetCarAirborneSource(CarAirborneSource source);
    // A wait naming "seconds:N" is met N seconds of wall time after it is first looked at.
    static constexpr const char* kSecondsWaitPrefix = "seconds:";
    // A wait naming "file:PATH" is met once a file or folder is at that path (relative to the
    // working folder, the installation the game runs on): another process's step done, as a
    // check that runs two games tells it.
    static constexpr const char* kFileWaitPrefix = "file:";
    using CarDistanceSource = float (*)();
    static void SetCarDistanceSource(CarDistanceSource source);
    // A wait naming "online:idle" is met once the online service has had nothing to answer
    // for a while: the source tells whether a request is waiting for its answer now (the
    // program's online layer sets it); the wait needs kOnlineIdleMilliseconds of the game's
    // clock without one, and a frame at least (longer than the pages' pause before a read).
    static constexpr const char* kOnlineIdleWait = "online:idle";
    static constexpr uint32_t kOnlineIdleMilliseconds = 1000;
    using OnlineBusySource = bool (*)();
    static void SetOnlineBusySource(OnlineBusySource source);
    // A wait naming "online:players:N" is met while the match the player is in lists N
    // players, one naming "online:ready:N" while it lists N players all ready (what another
    // machine's player did: joined, got ready, left). The source gives the players the match
    // lists and how many of them are ready, false while the player is in no match (the
    // program's online layer sets it); without a source neither is ever met.
    static constexpr const char* kOnlinePlayersWaitPrefix = "online:players:";
    static constexpr const char* kOnlineReadyWaitPrefix = "online:ready:";
    using OnlinePlayersSource = bool (*)(int32_t& o_listed, int32_t& o_ready);
    static void SetOnlinePlayersSource(OnlinePlayersSource source);
    // A wait naming "saves:idle" is met once the game's save system runs no operation (a save,
    // a load, a count on its own thread): the source says whether one runs (the program's save
    // layer sets it); without a source it is never met.
    static constexpr const char* kSavesIdleWait = "saves:idle";
    using SavesBusySource = bool (*)();
    static void SetSavesBusySource(SavesBusySource source);

    // The open page that has the named widget (its own or one of its plug-ins'), topmost
    // first.
    static Widgets::View* FindPageWith(const char* widget);
    // The topmost open page with the focus, which takes the pads' buttons.
    static Widgets::View* TopPage();
    // A confirm on the named button of the open dialogs and pages (topmost first, each page
    // before its own views): when it is shown and can take the focus it takes it and is
    // pressed and let go, as the movie's navigation does with ok, and the answer is "";
    // otherwise why not ("no BTN_x", "BTN_x not shown", "BTN_x not focusable"). A shown
    // button that never takes the focus but is pressed by a pad button's name (the page's
    // confirm the nav bar shows) is pressed and let go as that pad button does it.
    static std::string ConfirmButton(const std::string& name);

private:
    // The pad buttons' codes that may name a button to press (they lie below this).
    static constexpr int32_t kNamedButtonCodes = 64;
    // Presses and lets go, by the pad button that names it, the named button of that
    // navigation; false when no pad button names it or it cannot be pressed.
    static bool PressByName(CXR_ZNavigationMng& navigation, const std::string& name);
    // The view's movie, then its own views' movies, depth first.
    static void AddViewMovies(const Widgets::View& view, std::vector<CXR_ZFlashFile*>& movies);
    // A control a pad press holds down, let go at its frame.
    struct HeldControl {
        int32_t frame;
        int32_t device;
        int32_t kind; // ZUN::CInputManager::BoundControl::Kind
        std::string name;
        int32_t sign;
    };

    // The wait met of the one waited for: itself, or the next wait when a "maybe:" one is
    // passed over; SIZE_MAX while none is.
    size_t MetWait(size_t waiting, const MenuFSM* flow) const;
    static std::string WaitedName(const std::string& target);
    void RunStep(const InputScriptStep& step, MenuFSM* flow, int32_t frame);
    void PressPad(const InputScriptStep& step, int32_t frame);
    void ReleaseHeld(int32_t frame);

    std::vector<InputScriptStep> m_aSteps;
    std::vector<std::string> m_aLog;
    ChoiceHandler m_choiceHandler;
    int32_t m_iFrame = 0;
    size_t m_iBegin = 0;          // the first step after the last wait met
    int32_t m_iBeginFrame = 0;    // the frame that wait was met at
    size_t m_iWaiting = SIZE_MAX; // the wait looked at each frame, once the steps before it ran
    uint64_t m_iWaitingSince = 0; // when (wall microseconds) that wait was first looked at
    bool m_bEnded = false;
    bool m_bGivenUp = false;
    // Frames a pad press is held: as a person's quick press, long enough for the navigation,
    // which skips the frame after a named button's press, to see the release.
    int32_t m_iHold = 3;
    std::vector<HeldControl> m_aHeld;   // oldest first
};

} // namespace FrontEnd
