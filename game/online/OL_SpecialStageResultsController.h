// The stage results page after an online stage (and the head-to-head super special stage):
// the standings, which grow as the other players' results arrive; the race's waiting
// count-down while they drive; once every result is in and the match has acknowledged the
// results, the proceed count-down, after which the page moves on by the online mode or,
// after a head-to-head stage that may be raced again, asks the rematch question. It also
// holds the head-to-head pair's car pictures and points, the sectors button and whether the
// stage was a power stage.
#pragma once
#include <cstdint>
#include <functional>

#include "game/dataviews/OnlineRecords.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/online/OL_BaseResultsController.h"
#include "game/online/PublishedController.h"
#include "game/online/ResultsProceedHelper.h"
#include "game/online/ResultsProceedState.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

class GameOnlineManagerBase;

inline constexpr ZUN::TypeDescriptor kOL_SpecialStageResultsControllerTypeDescriptor{
    "OL_SpecialStageResultsController", &kOL_BaseResultsControllerTypeDescriptor};

class OL_SpecialStageResultsController : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SpecialStageResultsControllerTypeDescriptor;
    // The race tells that a participant's result arrived; its online manager that the race
    // is over; the online manager that the match report finished.
    static constexpr int32_t kEventResultArrived = 242;
    static constexpr int32_t kEventRaceOver = 0;
    static constexpr int32_t kEventReportFinished = 31;
    // The lobby route of a player who created and hosts the match.
    static constexpr int32_t kHostedRoute = 2;
    static constexpr size_t kMaxRows = 16;

    // The race's results as they stand, in any order; answers how many it wrote.
    using RowSource = std::function<size_t(const GameData::OLSingleStageItemResult** rows, size_t room)>;
    // What the page reads and hears around it; any of it may be missing.
    struct Links {
        ONLINE::OnlineManagerBase* manager = nullptr;
        ONLINE::CXR_OnlineSession* session = nullptr;
        IMessageDispatcher* dialogs = nullptr;
        IObject* race = nullptr;
        GameOnlineManagerBase* raceManager = nullptr;
        // The race manager reported the race over before the page opened.
        bool raceOver = false;
        // Seconds left of the race's waiting count-down when the page opened.
        int32_t waitingSeconds = 0;
        DataViewFiller::OLMatch match;
        RowSource rows;
    };

    // The page factory's form: the process's online manager, session, dialogs and current
    // online race.
    OL_SpecialStageResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* labelTarget, CMacroController* owner);
    OL_SpecialStageResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* labelTarget, CMacroController* owner, Links links);
    // Stops hearing the race, its manager and the online manager; a proceed count-down
    // still running leaves its remaining seconds to the session for the next results page,
    // and the session's rematch question goes.
    ~OL_SpecialStageResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLSpecialStageStandings& GetStandings() { return m_Standings; }
    ResultsProceedState& GetProceedState() { return m_proceed; }
    ResultsProceedHelper& GetProceedHelper() { return m_helper; }
    bool IsRaceOver() const { return m_bRaceOver; }
    bool IsCountdownVisible() const { return m_bCountdownVisible; }
    int32_t GetCountdownTimer() const { return m_iCountdownTimer; }
    // How many times the proceed count-down was started.
    int32_t GetProceedStarts() const { return m_iProceedStarts; }

    // The shown rows: those with a result, every row once the race is over, in the online
    // result order.
    void FillStandings();
    // The base's update, then the rematch answer: "YES" proceeds; "NO" proceeds for the
    // player who created and hosts the match and leaves the race for the others.
    void Update(float dt) override;
    // "UPDATE_RESULTS" fills the standings again and refreshes the page; "LEAVE" fires
    // "EXIT" once going on is allowed, "EXIT_BEFORE_END" before.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void Proceed() override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    ZUN_METADATA_DECLARE(OL_SpecialStageResultsController);

private:
    void TryStartProceed();
    ResultsProceedHelper::Match ProceedMatch();

    Links m_links;
    ResultsProceedState m_proceed;
    ResultsProceedHelper m_helper{m_proceed};
    DataView::OLSpecialStageStandings m_Standings;
    const GameData::OLSingleStageItemResult* m_apRows[kMaxRows] = {};
    size_t m_uiRowCount = 0;
    const char16_t* m_szP1Logo = nullptr;
    const char16_t* m_szP2Logo = nullptr;
    int32_t m_iP1Pts = 0;
    int32_t m_iP2Pts = 0;
    bool m_bShowScores2P = true;
    bool m_bCountdownVisible = false;
    int32_t m_iCountdownTimer = 0;
    bool m_bShowSectorButton = false;
    bool m_bIsPowerStage = false;
    bool m_bRaceOver = false;
    int32_t m_iProceedStarts = 0;
    OnlinePages::PublishedController m_published;
};
