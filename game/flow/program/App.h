// The game's application object: one instance, embedded in the game behaviour and published
// when the behaviour binds it to the engine. It owns the game director, runs the one-time
// start-up of every manager in a fixed order, loads the physics and material data when the
// start-up work asks, answers quit requests, carries the loading mark and the frame-time
// reset mark the frame update reads, and steps the managers once per frame.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/machine/IGameFlowHost.h"
#include "libs/genericlib/IObject.h"

struct LauncherSettings;
class CGDController;
class MotionKitSession;
class DownloadableContentLoader;
class CXR_ZPlayer;
class CXR_ZFont;
class PlixTextsManager;
class RGBTechniqueSkinManager;
class CXR_OLBaseViewHelper;
class OLOverprintHolder;
class PhantomUploadFlowHelper;
class OverprintManagerHost;
class OLOverprintProviders;
namespace ONLINE {
class CXR_OnlineManager;
}
namespace GameSpy {
class CGS_System;
}
namespace ZUN {
class CEngine;
}

// Set at start-up from the launcher's choices: the picture is at its most detailed. Saved
// photos carry it.
extern uint8_t HighDetailMark;

// The game flow's host: it hands itself down to the director it makes.
class CXR_App : public IObject, public IGameFlowHost {
public:
    // Each stored account text is 51 bytes with every byte complemented.
    static constexpr size_t kStoredAccountBytes = 51;

    CXR_App();
    ~CXR_App() override;

    // The published instance; null before binding.
    static CXR_App* GetInstance();

    void SetEngine(ZUN::CEngine* engine) { m_pEngine = engine; }
    ZUN::CEngine* GetEngine() const override { return m_pEngine; }
    // Publishes this object (also as the game flow's host), keeps both handles and runs
    // Initialize; true.
    bool BindToEngine(void* instance, void* window);
    void* GetWnd() const { return m_hWnd; }

    virtual void Initialize();
    virtual void Pause() { m_bPaused = true; }
    virtual void Resume() { m_bPaused = false; }
    // Stores the exit value when given; refused (the current mark returned) while an online
    // session runs, unless the director's quit flag is set.
    bool RequestQuit(const int32_t* exitValue) override;
    bool IsQuitRequested() const { return m_bQuitRequested; }
    int32_t GetExitValue() const { return m_iExitValue; }
    void SetLoadingMark() override;
    void ClearLoadingMark() override;
    bool IsLoading() const { return m_bLoading; }
    // The physics and material data; run once by the start-up's game-data work.
    bool LoadGameData() override;

    // The in-race overprints the overprint manager opens: the start lights' movie, the
    // respawn page (index 0 only; null for any other, and no page is opened) and the race
    // overprint's movie (the base one for mode 1, the super special stage's for any other).
    static const char* GetSemaphoreOverprintName() { return "Menu\\semaphore_lights.mwf"; }
    static const char* GetRespawnPageName(int32_t index) { return index == 0 ? "Respawn" : nullptr; }
    static const char* GetRaceOverprintName(int32_t mode)
    {
        return mode == 1 ? "Menu\\base_overprint.mwf" : "Menu\\SS_overprint.mwf";
    }
    virtual bool SetupRenderTargets();
    virtual void SetupAudio();
    void RefreshMenuInput() override;
    // The next frame update runs with a step of 0 (the frame after a long load).
    void RequestFrameTimeReset() override { m_bFrameTimeReset = true; }
    bool IsFrameTimeResetRequested() const { return m_bFrameTimeReset; }
    // The user interface's start-up.
    virtual void Init();
    virtual void SetupOnlineService();
    virtual bool LoadMaterials();
    // Complements a stored account text back into `output` (at most capacity - 1 bytes and
    // the terminator); a stored field whose first byte is 0 gives the empty text.
    static void DecodeAccountField(char* output, size_t capacity, const uint8_t* stored);
    // One frame: the managers, then the mixer.
    virtual void Update(float total, float step);
    virtual void UpdateManagers(float total, float step);
    // What the game observers' frame step is scaled by: the running race's time factor, 1
    // outside a race.
    static float GameObserverTimeFactor();
    // Releases what must be let go before the process ends.
    void ReleaseResources();
    // The answer the program's dialogs get while no dialog pages exist ("YES", "NO" ...;
    // empty: they wait).
    static void SetScriptedAnswer(const std::string& answer);
    // The port a match this program hosts is bound to (0: any free one; below 0: the
    // protocol's own), set before the online manager is made.
    static void SetHostingPort(int port);
    // Why the last start-up had nothing to show the player (its start-up flow could not be
    // read), which stopped the engine after the start-up's other steps; empty when it could.
    static const std::string& GetUnshowableStart();

    CGDController* GetDirector() const { return m_pDirector; }
    // The motion seat's kit session this application opened at start-up; null when one was
    // already open.
    MotionKitSession* GetMotionKitSession() const { return m_poMotionKit.get(); }
    // The UI movie player, made by Init; null before.
    CXR_ZPlayer* GetPlayer() const { return m_pPlayer; }
    // The UI's texts manager, made and published by Init; null before.
    PlixTextsManager* GetTextsManager() const { return m_pTexts.get(); }
    // The UI fonts the start-up loads, by name, in their order.
    static constexpr const char* kUIFonts[] = {"QEL Clean Roman15", "QEL Clean Roman16", "QEL Clean Roman160",
                                               "QEL Clean Roman18", "QEL Clean Roman20", "QEL Clean Roman22",
                                               "QEL Clean Roman23", "QEL Clean Roman30", "QEL Clean Roman32",
                                               "QEL Clean Roman46"};
    bool IsInitialized() const { return m_bInitialized; }
    bool IsPaused() const { return m_bPaused; }
    bool IsCursorHidden() const { return m_bCursorHidden; }
    float GetStandaloneStep() const { return m_fStandaloneStep; }
    // The frame updates run so far and the step the last one was given.
    uint64_t GetFrameUpdateCount() const { return m_frameUpdates; }
    float GetLastFrameStep() const { return m_fLastStep; }
    // The wall time a frame took over the last kRecentFrames frames (0 before there were
    // that many): what a player feels, whatever clock the frames advance.
    static constexpr size_t kRecentFrames = 30;
    double GetRecentFrameSeconds() const;
    // How many of the last kRecentFrames frames waited for the loading mark (10 ms each).
    size_t GetRecentLoadingWaits() const;

protected:
    // Set: the next frame update runs with a step of 0.
    bool m_bFrameTimeReset = false;

private:
    // Init's second half: the UI renderer, menu sounds, named worlds, fonts, pointer and texts;
    // each missing file is named in the start report and the rest goes on.
    void InitUserInterfaceRest();

    ZUN::CEngine* m_pEngine = nullptr;
    void* m_hInstance = nullptr;
    void* m_hWnd = nullptr;
    bool m_bCursorHidden = true;
    bool m_bPaused = false;
    bool m_bInitialized = false;
    float m_fStandaloneStep = 0.0f;
    bool m_bQuitRequested = false;
    int32_t m_iExitValue = 0;
    CGDController* m_pDirector = nullptr;
    std::unique_ptr<MotionKitSession> m_poMotionKit;
    // Feeds downloadable content into the director's texts and the database.
    std::unique_ptr<DownloadableContentLoader> m_pDlcLoader;
    CXR_ZPlayer* m_pPlayer = nullptr;
    // The UI fonts loaded at start-up, one reference each held for the application's life so
    // that pages find them loaded.
    std::vector<CXR_ZFont*> m_aUIFonts;
    std::unique_ptr<PlixTextsManager> m_pTexts;
    // The UI's skin colour over the player's named colours, handed to the player.
    std::unique_ptr<RGBTechniqueSkinManager> m_pSkin;
    // The online pages' shared dialogs, handed to the online manager while this application
    // lives (a manager made before the application outlives it).
    std::unique_ptr<CXR_OLBaseViewHelper> m_pOnlineViewHelper;
    // The hold on the online overprint, handed to the online manager the same way; its movie
    // opens in the application's UI player.
    std::unique_ptr<OLOverprintHolder> m_pOnlineOverprint;
    // The ghost upload after online stages, handed to the online manager the same way: the
    // manager steps it every frame.
    std::unique_ptr<PhantomUploadFlowHelper> m_pGhostUploadFlow;
    // The race's HUD: the race flow shows the overprint manager's pieces through this host,
    // an online race's figures made by the online library's providers. Both are installed
    // while this application lives.
    std::unique_ptr<OverprintManagerHost> m_pOverprintHost;
    std::unique_ptr<OLOverprintProviders> m_pOverprintProviders;
    int32_t m_iLoadingWord = 0;
    bool m_bLoading = false;
    // The device observer listens to this application's engine input.
    bool m_bObserverBound = false;
    bool m_bWindowBridgeMade = false;
    // The online manager this application made, which it ends (one made before it stays).
    ONLINE::CXR_OnlineManager* m_pMadeOnlineManager = nullptr;
    // The online service this application made, which it ends after that manager.
    GameSpy::CGS_System* m_pMadeOnlineService = nullptr;
    uint64_t m_frameUpdates = 0;
    float m_fLastStep = 0.0f;
    std::chrono::steady_clock::time_point m_aFrameStarts[kRecentFrames + 1];
    bool m_aFrameWaited[kRecentFrames] = {};
    // What the last failed data step said.
    std::string m_sLastError;
};
