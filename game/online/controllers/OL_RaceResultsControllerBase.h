// What the two results pages shown over a still running online stage share (the stage
// results and the sector times): they hear the race (results and split times arriving),
// its online manager (the race is over) and the online manager (the match report is done),
// refill their standings each time, show the race's waiting count-down while others still
// drive, and once the results are acknowledged start the proceed count-down once and go on
// through the proceed helper. A page left with its count-down running leaves the remaining
// seconds to the session, so that the next results page of the stage goes on counting.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "game/menu/controllers/DataViewFiller.h"
#include "game/online/controllers/OL_BaseResultsController.h"
#include "game/online/controllers/ResultsProceedHelper.h"
#include "game/online/controllers/ResultsProceedState.h"

class GameOnlineManagerBase;
class IMessageDispatcher;

inline constexpr ZUN::TypeDescriptor kOL_RaceResultsControllerBaseTypeDescriptor{
    "OL_RaceResultsControllerBase", &kOL_BaseResultsControllerTypeDescriptor};

class OL_RaceResultsControllerBase : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RaceResultsControllerBaseTypeDescriptor;
    // The race tells that a participant passed a split point or that his result arrived;
    // its online manager that the race is over; the online manager that the match report
    // finished.
    static constexpr int32_t kEventSplitPassed = 208;
    static constexpr int32_t kEventResultArrived = 242;
    static constexpr int32_t kEventRaceOver = 0;
    static constexpr int32_t kEventReportFinished = 31;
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
        // The series that stores the shown race's results: a head-to-head page marks them
        // seen once it shows them.
        GameData::OLChampionship* series = nullptr;
        RowSource rows;
    };
    // The process's online manager, session and dialogs, the current online race and its
    // results.
    static Links ProcessLinks();

    OL_RaceResultsControllerBase(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* labelTarget, CMacroController* owner, Links links);
    // Stops hearing the race, its manager and the online manager; a proceed count-down
    // still running leaves its remaining seconds to the session.
    ~OL_RaceResultsControllerBase() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    ResultsProceedState& GetProceedState() { return m_proceed; }
    ResultsProceedHelper& GetProceedHelper() { return m_helper; }
    bool IsRaceOver() const { return m_bRaceOver; }
    bool IsCountdownVisible() const { return m_bCountdownVisible; }
    int32_t GetCountdownTimer() const { return m_iCountdownTimer; }
    // How many times the proceed count-down was started.
    int32_t GetProceedStarts() const { return m_iProceedStarts; }

    // "UPDATE_RESULTS" fills the standings again and refreshes the page; "LEAVE" fires
    // "EXIT" once going on is allowed, "EXIT_BEFORE_END" before.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The proceed helper's step with the standings' running event.
    void Proceed() override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

protected:
    // The page's own standings from the race's rows.
    virtual void FillStandings() = 0;
    // The standings' running event.
    virtual int32_t GetCurrentEvent() const = 0;
    // Whether a split time passed refills the page.
    virtual bool HearsSplits() const { return false; }
    // Once the page is whole (from its constructor): the first fill, the online manager
    // heard, the proceed count-down tried.
    void OpenPage();
    // The race's rows in the online result order (kept for the rematch question).
    size_t CollectRows();
    void TryStartProceed();
    ResultsProceedHelper::Match ProceedMatch();

    Links m_links;
    ResultsProceedState m_proceed;
    ResultsProceedHelper m_helper{m_proceed};
    const GameData::OLSingleStageItemResult* m_apRows[kMaxRows] = {};
    size_t m_uiRowCount = 0;
    bool m_bCountdownVisible = false;
    int32_t m_iCountdownTimer = 0;
    bool m_bIsPowerStage = false;
    bool m_bRaceOver = false;
    int32_t m_iProceedStarts = 0;
};
