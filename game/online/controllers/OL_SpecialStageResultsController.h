// The stage results page after an online stage (and the head-to-head super special stage):
// the standings, which grow as the other players' results arrive; the race's waiting
// count-down while they drive; once every result is in and the match has acknowledged the
// results, the proceed count-down, after which the page moves on by the online mode or,
// after a head-to-head stage that may be raced again, asks the rematch question. It also
// holds the head-to-head pair's car pictures and points, the sectors button and whether the
// stage was a power stage.
#pragma once
#include <cstdint>

#include "game/dataviews/OnlineRecords.h"
#include "game/online/controllers/OL_RaceResultsControllerBase.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_SpecialStageResultsControllerTypeDescriptor{
    "OL_SpecialStageResultsController", &kOL_RaceResultsControllerBaseTypeDescriptor};

class OL_SpecialStageResultsController : public OL_RaceResultsControllerBase {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SpecialStageResultsControllerTypeDescriptor;
    // The lobby route of a player who created and hosts the match.
    static constexpr int32_t kHostedRoute = 2;

    // The page factory's form: the process's online manager, session, dialogs and current
    // online race.
    OL_SpecialStageResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* labelTarget, CMacroController* owner);
    OL_SpecialStageResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* labelTarget, CMacroController* owner, Links links);
    // The session's rematch question goes with the page.
    ~OL_SpecialStageResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLSpecialStageStandings& GetStandings() { return m_Standings; }
    // How many such pages were opened in this process, and the rows the last of them showed
    // at its last fill (kept once it closed: the run's report reads them after the race).
    static int32_t GetOpenedCount() { return s_iOpened; }
    static const DataView::OLBaseResultRowList& GetLastShownResults() { return s_LastShown; }

    // The base's update, then the rematch answer: "YES" proceeds; "NO" proceeds for the
    // player who created and hosts the match and leaves the race for the others.
    void Update(float dt) override;

    ZUN_METADATA_DECLARE(OL_SpecialStageResultsController);

protected:
    // The shown rows: those with a result, every row once the race is over, in the online
    // result order.
    void FillStandings() override;
    int32_t GetCurrentEvent() const override { return m_Standings.CurrentEvent; }

private:
    DataView::OLSpecialStageStandings m_Standings;
    const char16_t* m_szP1Logo = nullptr;
    const char16_t* m_szP2Logo = nullptr;
    int32_t m_iP1Pts = 0;
    int32_t m_iP2Pts = 0;
    bool m_bShowScores2P = true;
    bool m_bShowSectorButton = false;
    OnlinePages::PublishedController m_published;
    static int32_t s_iOpened;
    static DataView::OLBaseResultRowList s_LastShown;
};
