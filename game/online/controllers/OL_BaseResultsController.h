// The base of the online results pages (stage, sectors, rally and championship results):
// a page controller that owns the proceed count-down and hears it, so that a results page
// moves the flow on by itself when the time is up, or at once on "CONFIRM". A connection
// failure reported to the online manager stops the count-down for good: the failure
// handling takes the flow away from the page. Its page lets go of its data link when it goes.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/online/controllers/EventTimer.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace ONLINE {
class OnlineManagerBase;
}

inline constexpr ZUN::TypeDescriptor kOL_BaseResultsControllerTypeDescriptor{"OL_BaseResultsController",
                                                                             &ViewController::kType};

class OL_BaseResultsController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_BaseResultsControllerTypeDescriptor;

    // The labels the base fires: proceeding; leaving the race from a results page for the
    // match's lobby (also a declined rematch's way); and the player's own leave, which leaves
    // the match as well, as the pause page's does.
    static constexpr const char* kProceedLabel = "PROCEED";
    static constexpr const char* kLeaveRaceLabel = "CONFIRM_LEAVE_RACE";
    static constexpr const char* kLeaveMatchLabel = "LEAVE_RACE_CONFIRMED";

    // The online manager is the process's (null without one); the count-down is not
    // started here: each page starts it when it may.
    OL_BaseResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_BaseResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The manager whose connection failures stop the count-down (not owned; null: none).
    void SetOnlineManager(ONLINE::OnlineManagerBase* manager) { m_pManager = manager; }
    ONLINE::OnlineManagerBase* GetOnlineManager() const { return m_pManager; }
    bool IsConnectionFailurePending() const;

    // Once a frame: with a connection failure pending the count-down is disarmed without a
    // word, otherwise it is stepped.
    void Update(float dt) override;
    // The count-down running out proceeds (unless a connection failure is pending).
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // "CONFIRM" proceeds at once; "CONFIRM_LEAVE_RACE" ends the race as left by the player
    // and fires "LEAVE_RACE_CONFIRMED" (the race flow leaves the match before the race);
    // "CONFIRM_LEAVE_RACE_FINISH" (leaving once the race is over) fires "CONFIRM_LEAVE_RACE"
    // without touching how the race ends (back to the match's lobby). Both leave one online
    // page fewer shown over the race. Without a label target the leave events do nothing.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // Fires "PROCEED" at the label target, when there is one.
    virtual void Proceed();

    // The results pages' timeouts of the online configuration ("Timeouts"/"Results").
    enum ResultsTimeout : uint32_t {
        kTimeoutSpecialStage = 0,
        kTimeoutSpecialStageLong,
        kTimeoutSuperSpecialStage,
        kTimeoutRally,
        kTimeoutFinalRally,
        kTimeoutChampionship,
        kTimeoutFinalChampionship,
    };
    static uint32_t GetConfiguredSeconds(ResultsTimeout timeout);
    // Starts the proceed count-down anew for that many seconds.
    void StartProceedTimer(uint32_t seconds) { m_timer.Arm(seconds * 1000u); }

    EventTimer& GetTimer() { return m_timer; }
    const EventTimer& GetTimer() const { return m_timer; }

private:
    EventTimer m_timer;
    ONLINE::OnlineManagerBase* m_pManager = nullptr;
};
