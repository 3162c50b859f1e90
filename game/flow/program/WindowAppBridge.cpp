/*
 * Window messages and game ticks meet here through a two-stage mailbox. The message handler raises
 * a pending request, Latch turns it into the current one, and ProcessRequests answers it from the
 * game's side, where dialogs and the race can be touched. The quit prompt outlives a single call:
 * its response is polled on later calls until it is final. One file-wide bridge pointer connects
 * the engine's plain callbacks to the object, and CreateWindowBridge has to run before they have
 * any effect.
 */
#include "game/flow/program/WindowAppBridge.h"

#include <cstdio>
#include <filesystem>

#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/flow/program/App.h"
#include "game/flow/director/GDController.h"
#include "game/flow/program/OnlineSessionState.h"
#include "game/flow/director/QuitGameDialog.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/EndSignals.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Keyboard.h"
#include "platform/render/DisplayWindow.h"
#include "platform/render/Engine.h"

// Once this is above zero CanPrompt stays false, so a confirmed quit is not asked about a second
// time.
int32_t ConfirmedQuitCount = 0;
bool CloseDeferred = false;

namespace {

// Set by CreateWindowBridge and cleared by the destructor, so the callbacks answer 0 again once
// the bridge is gone.
CXR_WindowAppBridge* g_bridge = nullptr;

// The game is up far enough to ask the player: the application and its director started.
bool CanPrompt()
{
    CXR_App* app = CXR_App::GetInstance();
    return app && app->IsInitialized() && app->GetDirector() && app->GetDirector()->IsInitialized() &&
           ConfirmedQuitCount <= 0;
}

CGDController* Director()
{
    CXR_App* app = CXR_App::GetInstance();
    return app ? app->GetDirector() : nullptr;
}

// The game quits: the application and its director are told, and the director's quit ends
// the main loop through the game's own shutdown (see CAppBehaviour::Update).
void QuitGame(CGDController& director)
{
    if (CXR_App* app = CXR_App::GetInstance()) app->RequestQuit(nullptr);
    director.SetQuit();
}

} // namespace

CXR_WindowAppBridge::CXR_WindowAppBridge(ZUN::CEngine* engine) : m_pEngine(engine) { SetOrder(1000000); }

CXR_WindowAppBridge::~CXR_WindowAppBridge()
{
    if (g_bridge == this) g_bridge = nullptr;
}

// The return value is 0 on every path; the verdict travels in call.handled. Cases that break leave
// that flag as the caller set it, apart from the size and menu loop messages tested after the
// switch.
intptr_t CXR_WindowAppBridge::OnWindowMessage(ZUN::SWindowMessageCall& call)
{
    ZUN::SEngineParams params;
    if (m_pEngine) m_pEngine->GetEngineParameters(&params);
    const bool windowed = !params.m_bFullScreen;
    ZUN::CEngine* activity = call.activity;
    switch (call.message) {
    case ZUN::WM_ACTIVATE: {
        // The low word of WM_ACTIVATE's wParam is the activation state, the high word is nonzero
        // for a minimized window.
        const uint32_t low = uint32_t(call.wParam & 0xFFFF), high = uint32_t((call.wParam >> 16) & 0xFFFF);
        // A windowed game that loses the focus without being minimized (low 0, high 0) still
        // counts as activated and keeps running; in full screen the same message deactivates it.
        const bool activated = low != 0 || (high == 0 && windowed);
        if (activated) {
            ZUN::CRenderDevice* device = m_pEngine ? m_pEngine->GetRenderDevice() : nullptr;
            // A negative cooperative level means the device is lost, so the engine stays inactive
            // until a later activation finds it usable.
            if (activity && !activity->IsApplicationActive() &&
                (!device || device->GetNativeDevice()->TestCooperativeLevel() >= 0)) {
                activity->SetApplicationActive(true);
                m_uiLastActivityWait = kActivityWaitMs;
            }
        } else if (activity && activity->IsApplicationActive()) {
            activity->SetApplicationActive(false);
            uint32_t wait = kActivityWaitMs;
            // The wait is three times the configured value but at least kActivityWaitMs: 20 gives
            // 60, 10 gives 30 and so stays at 50. The sign is tested first because a negative
            // value cast to unsigned would become huge.
            if (params.m_iActivityWait >= 0 && uint32_t(params.m_iActivityWait) * 3 > wait)
                wait = uint32_t(params.m_iActivityWait) * 3;
            m_uiLastActivityWait = wait;
            if (GetOnlineSessionState() == 0) Raise(kRequestOptions);
        }
        break;
    }
    case ZUN::WM_CLOSE:
        // Further closes that arrive before the next Latch raise nothing, so they count as one
        // request.
        if (m_iPendingRequest == kRequestNone) Raise(kRequestClose);
        call.handled = !m_bCloseAllowed;
        return 0;
    case ZUN::WM_SYSKEYDOWN:
    case ZUN::WM_SYSKEYUP:
        if (call.wParam == ZUN::VK_RETURN) {
            call.handled = true;
            return 0;
        }
        break;
    case ZUN::WM_SETCURSOR:
    case ZUN::WM_MOUSEMOVE: {
        ZUN::CWindow* window = call.window;
        if (!windowed || !window) break;
        if (window->IsActive() && window->IsCursorInClient()) {
            window->SetCursor(nullptr);
            // ShowCursor moves a display counter by one a call and the cursor is hidden only below
            // zero, so a single call may not be enough; the other branch counts back up the same
            // way.
            while (window->ShowCursor(false) >= 0) {
            }
        } else {
            while (window->ShowCursor(true) < 0) {
            }
        }
        break;
    }
    case ZUN::WM_SYSCOMMAND: {
        // The system uses the low four bits of the command itself, so they are masked off before
        // comparing: 0xF102 compares as 0xF100.
        const uint32_t command = uint32_t(call.wParam) & 0xFFF0;
        if (command == ZUN::SC_KEYMENU || command == ZUN::SC_SCREENSAVE || command == ZUN::SC_MONITORPOWER) {
            call.handled = true;
            return 0;
        }
        break;
    }
    case ZUN::WM_KEYDOWN:
        // F12: the window's picture into the player's screenshots folder.
        if (uint32_t(call.wParam) == kScreenshotKey) TakeScreenshot();
        // The engine's default handling of the key, as the system would do it.
        call.handled = true;
        return 0;
    default:
        break;
    }
    if (call.message == ZUN::WM_ENTERSIZEMOVE || call.message == ZUN::WM_ENTERMENULOOP ||
        call.message == ZUN::WM_EXITSIZEMOVE || call.message == ZUN::WM_EXITMENULOOP)
        call.handled = windowed || IsOnlineSessionBusy();
    return 0;
}

std::string CXR_WindowAppBridge::NextScreenshotPath(const std::string& saveRoot)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(saveRoot.empty() ? "." : saveRoot) / "Screenshots";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return std::string();
    // The first number no file of the folder has yet.
    for (uint32_t n = 1; n < 100000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Qel2_%05u.png", n);
        // Gaps are filled: with 00001 and 00003 present the result is 00002. The name is only
        // chosen here, no file is created, and the result is also empty when all 99,999 numbers
        // are taken.
        if (!fs::exists(folder / name, error)) return (folder / name).string();
    }
    return std::string();
}

void CXR_WindowAppBridge::TakeScreenshot()
{
    ZUN::IDisplayWindow* display = m_pEngine ? m_pEngine->GetDisplayWindow() : nullptr;
    if (!display) return;
    const std::string path = NextScreenshotPath(ZUN::GetSaveRoot());
    if (path.empty()) {
        std::fprintf(stderr, "Qel2: no screenshot: the folder Screenshots cannot be made in %s\n",
                     ZUN::GetSaveRoot().c_str());
        return;
    }
    display->RequestScreenshot(path.c_str());
    ++m_uiScreenshots;
    std::fprintf(stderr, "Qel2: screenshot %s\n", path.c_str());
}

void CXR_WindowAppBridge::Raise(int32_t request)
{
    m_iPendingRequest = request;
    // The request value is the index, so a new ERequest value needs a larger m_uiRaised.
    ++m_uiRaised[request];
}

void CXR_WindowAppBridge::ProcessRequests()
{
    // The system asked the program to end (SIGTERM, SIGINT): the game quits as after a
    // confirmed quit, without asking; before its director is there, the main loop just ends
    // (the program's shutdown follows either way).
    if (ZUN::EndSignals::Received() && !m_bEndSignalTaken) {
        // Makes this branch run once, however long the signal keeps being reported as received.
        m_bEndSignalTaken = true;
        std::fprintf(stderr, "Qel2: asked to end by signal %d: quitting\n", ZUN::EndSignals::LastSignal());
        if (CGDController* director = Director()) QuitGame(*director);
        else if (m_pEngine) m_pEngine->Stop();
    }
    if (m_uiPromptRequest != IMessageDispatcher::kNoRequest) {
        const ZUN::CObjectId answer = m_promptResponse.GetResponseId();
        if (IsFinalResponse(answer)) {
            // Forgetting the request number first means that a final answer is acted on once.
            m_uiPromptRequest = IMessageDispatcher::kNoRequest;
            QuitDialogOpen = false;
            if (answer.IsEqual(ZUN::CObjectId("YES"))) {
                if (CGDController* director = Director()) QuitGame(*director);
                ++ConfirmedQuitCount;
            }
            // Whatever the answer, the race resumes only if this prompt paused it; a race that was
            // already paused stays so.
            if (CurrentRace && m_bPromptPausedRace) CurrentRace->SetPaused(false, 0);
            m_bPromptPausedRace = false;
        }
    }
    // Read after the answer is handled, so a YES taken in this same call already rules out another
    // prompt.
    const bool canPrompt = CanPrompt();
    CGDController* director = Director();
    if (m_iCurrentRequest == kRequestOptions) {
        // Without a running, unpaused race the options request is dropped, not kept for later.
        if (CurrentRace && !CurrentRace->IsPaused() && director) director->SetEvent("OPTIONS", 2, 0);
        m_iCurrentRequest = kRequestNone;
    } else if (m_iCurrentRequest == kRequestClose) {
        m_iCurrentRequest = kRequestNone;
        if (!canPrompt) {
            CloseDeferred = true;
        } else if (director && director->GetQuit()) {
            CloseDeferred = false;
        } else if (!QuitDialogOpen) {
            // QuitDialogOpen is shared outside this class, so a quit dialog opened elsewhere also
            // prevents a second one. With no dispatcher the close is dropped.
            if (IMessageDispatcher* dispatcher = GetMessageDispatcher()) {
                m_uiPromptRequest =
                    dispatcher->PostMessage(ZUN::CObjectId("QuitDialog"), &m_promptResponse, nullptr, nullptr,
                                            DialogManager::kEveryPadOption);
                QuitDialogOpen = true;
                if (CurrentRace && !CurrentRace->IsPauseLocked() && !CurrentRace->IsPaused()) {
                    CurrentRace->SetPaused(true, 1);
                    m_bPromptPausedRace = true;
                }
            }
        }
    } else if (CloseDeferred && canPrompt) {
        if (!(director && director->GetQuit()))
            if (CXR_App* app = CXR_App::GetInstance()) app->RequestQuit(nullptr);
        CloseDeferred = false;
    }
}

void CXR_WindowAppBridge::Latch()
{
    m_bCloseAllowed = m_bPendingCloseAllowed;
    m_bPendingCloseAllowed = false;
    // Copy first, then clear: a pending close becomes current for one latch period, and the next
    // Latch replaces it with kRequestNone if no message came in between.
    m_iCurrentRequest = m_iPendingRequest;
    m_iPendingRequest = kRequestNone;
}

CXR_WindowAppBridge* CreateWindowBridge(ZUN::CEngine* engine)
{
    // Later calls return the existing bridge and ignore their engine argument.
    if (g_bridge) return g_bridge;
    g_bridge = MemNew<CXR_WindowAppBridge>(engine);
    // Without an engine the bridge joins no thread manager, so no manager runs its hooks or frees
    // it.
    if (engine) {
        g_bridge->CopyIdentityFrom(*engine->GetThreadManager());
        engine->GetThreadManager()->Add(g_bridge);
    }
    return g_bridge;
}

CXR_WindowAppBridge* GetWindowBridge() { return g_bridge; }


intptr_t WindowMessageCallback(void* data, void* context)
{
    if (!g_bridge || !data) return 0;
    return g_bridge->OnWindowMessage(*static_cast<ZUN::SWindowMessageCall*>(data));
}

intptr_t AppActivatedCallback(void* data, void* context)
{
    auto* activity = static_cast<ZUN::CEngine*>(data);
    // This callback only ever activates; deactivation happens in the WM_ACTIVATE case.
    if (g_bridge && activity && !activity->IsApplicationActive()) activity->SetApplicationActive(true);
    return 0;
}
