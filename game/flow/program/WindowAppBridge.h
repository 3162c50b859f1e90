// Turns the window's messages into requests the game director answers: a close becomes a
// request to ask the player (the window never closes on its own), losing the focus outside
// an online session a request for the options; Alt+Enter, the system menu key and the screen
// saver are swallowed, and the cursor is hidden over the client area of an active window.
// F12 writes the window's next picture as a PNG file into "Screenshots" of the player's save
// folder (Qel2_00001.png, then the next free number), said on the error output.
#pragma once
#include <cstdint>
#include <string>

#include "game/dialogs/AsyncMessageResponse.h"
#include "platform/engine/Keyboard.h"
#include "platform/engine/ThreadSync.h"

namespace ZUN {
class CEngine;
struct SWindowMessageCall;
} // namespace ZUN

class CXR_WindowAppBridge : public ZUN::ThreadSync {
public:
    enum ERequest : int32_t { kRequestNone = 0, kRequestClose = 1, kRequestOptions = 2 };
    // How long the loaders wait when the window changes focus, in milliseconds.
    static constexpr uint32_t kActivityWaitMs = 50;

    explicit CXR_WindowAppBridge(ZUN::CEngine* engine);
    // The engine's thread manager frees the bridge when it goes.
    ~CXR_WindowAppBridge() override;

    // The engine's window callback.
    intptr_t OnWindowMessage(ZUN::SWindowMessageCall& call);
    // Moves the pending request and close permission to the current ones.
    void Latch();
    // Answers the current request: a close asks the player (once, pausing a running race),
    // the options are asked for while a race runs unpaused; a close that cannot be asked yet
    // is deferred. A signal asking the program to end quits the game without asking.
    void ProcessRequests();
    bool IsPromptOpen() const { return m_uiPromptRequest != IMessageDispatcher::kNoRequest; }

    int32_t GetPendingRequest() const { return m_iPendingRequest; }
    int32_t GetCurrentRequest() const { return m_iCurrentRequest; }
    // How many requests of a kind the window raised.
    uint32_t GetRaisedCount(int32_t request) const { return m_uiRaised[request]; }
    uint32_t GetLastActivityWait() const { return m_uiLastActivityWait; }
    // The key that takes a screenshot (F12) and how many were asked of the window.
    static constexpr uint32_t kScreenshotKey = ZUN::kVkF1 + 11;
    uint32_t GetScreenshotCount() const { return m_uiScreenshots; }
    // The next screenshot's file in "Screenshots" under `saveRoot` (made when missing); empty
    // when the folder cannot be made.
    static std::string NextScreenshotPath(const std::string& saveRoot);

protected:
    void FirstHook() override { ProcessRequests(); }
    bool ThirdHook() override
    {
        Latch();
        return false;
    }

private:
    void Raise(int32_t request);
    void TakeScreenshot();

    ZUN::CEngine* m_pEngine;
    uint32_t m_uiRaised[3] = {0, 0, 0};
    bool m_bCloseAllowed = false;
    bool m_bPendingCloseAllowed = false;
    int32_t m_iPendingRequest = kRequestNone;
    int32_t m_iCurrentRequest = kRequestNone;
    uint32_t m_uiLastActivityWait = 0;
    uint32_t m_uiScreenshots = 0;
    uint64_t m_uiPromptRequest = IMessageDispatcher::kNoRequest;
    AsyncMessageResponse m_promptResponse;
    bool m_bPromptPausedRace = false;
    // A signal asking the program to end was answered.
    bool m_bEndSignalTaken = false;
};

// Quits the player confirmed through the close prompt.
extern int32_t ConfirmedQuitCount;
// A close that came while no prompt could be shown.
extern bool CloseDeferred;

// The bridge, made (and added to the engine's thread manager) on the first call.
CXR_WindowAppBridge* CreateWindowBridge(ZUN::CEngine* engine);
CXR_WindowAppBridge* GetWindowBridge();
// The engine's callbacks: window messages (kind 4) and activation (kind 1); both answer 0
// while no bridge exists.
intptr_t WindowMessageCallback(void* data, void* context);
intptr_t AppActivatedCallback(void* data, void* context);
