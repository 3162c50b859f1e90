// The controller of the level-up page after an online race: published as "Controller"
// (class "OL_LevelUPLoadingController", with the player's single-player stars
// "SinglePStars"), it leaves the page on the player's skip ("SKIP_KLICK") or, in an online
// session, by itself after 25 seconds unless the online manager has an error pending: to
// the match's lobby ("GOTO_LOBBY") in a session, else to the online main page
// ("GOTO_MAIN"). On its way out the overall and super special stage levels the race
// reached go to the achievement statistics.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/online/controllers/EventTimer.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace ONLINE {
class OnlineManagerBase;
}

inline constexpr ZUN::TypeDescriptor kOL_LevelUPLoadingControllerTypeDescriptor{"OL_LevelUPLoadingController",
                                                                               &ViewController::kType};

class OL_LevelUPLoadingController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_LevelUPLoadingControllerTypeDescriptor;
    static constexpr uint32_t kSessionSeconds = 25;
    static constexpr const char* kPageId = "LoadingOnlineEndRace";

    OL_LevelUPLoadingController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_LevelUPLoadingController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The manager whose session and errors the page reads (tests; unset: the process's).
    void SetManager(ONLINE::OnlineManagerBase* manager) { m_pManager = manager; }

    void OnActivate() override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void Update(float dt) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // "GOTO_LOBBY" in an online session, else "GOTO_MAIN"; `skipped`: the player's skip, else
    // the page's time.
    void Proceed(bool skipped);

    bool IsTimerArmed() const { return m_timer.IsArmed(); }
    // How the last page left ("" while none has), how many pages left and how many of them
    // by the player's skip, for the run's report.
    static const char* GetLastExit() { return s_szLastExit; }
    static int32_t GetLeftCount() { return s_iLeft; }
    static int32_t GetSkippedCount() { return s_iSkipped; }

    ZUN_METADATA_DECLARE(OL_LevelUPLoadingController);

private:
    ONLINE::OnlineManagerBase* Manager() const;

    int32_t m_iSinglePStars = 0;
    EventTimer m_timer;
    ONLINE::OnlineManagerBase* m_pManager = nullptr;
    bool m_bLeft = false;
    OnlinePages::PublishedController m_published;
    static const char* s_szLastExit;
    static int32_t s_iLeft;
    static int32_t s_iSkipped;
};
