// The online rally standings page's controller: the standings overview of the selected
// stage, browsed stage by stage with the page's left and right events; each move makes
// the page read its values again. While the page is up the match's session is heard: a
// player joining or leaving and a change of the match's description fill the selected
// stage again and redraw the page.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/online/controllers/OLSessionListener.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace ONLINE {
class OnlineSessionBase;
}

inline constexpr ZUN::TypeDescriptor kOL_RallyStandingsControllerTypeDescriptor{"OL_RallyStandingsController",
                                                                                &ViewController::kType};

class OL_RallyStandingsController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RallyStandingsControllerTypeDescriptor;
    // The page sequence the page's events are handed to.
    static constexpr const char* kSequenceName = "OnlineRallyStandingsOverview";

    // The page factory's form: the process's online session.
    OL_RallyStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* labelTarget, CMacroController* owner);
    // The overview of that session's match (null: none, nothing heard).
    OL_RallyStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                ONLINE::OnlineSessionBase* session);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "SELECT_STAGE_LEFT" and "SELECT_STAGE_RIGHT" move the selection one stage while one
    // is there, "BACK" fires "BACK"; every event then goes on to the owner's view sequence.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // Selects a stage of the standings; a stage outside 0..count-1 is not taken (false).
    bool SelectStage(int32_t stage);

    DataView::OLRallyStandingsOverview& GetStandings() { return m_Standings; }
    // Opens on the stage last raced of the session's match.
    void OnActivate() override;
    // How many times the page was asked to redraw, and how many of those a session's
    // notice asked for: its player joined (7), player left (8) and match description (13)
    // notices fill the selected stage again and redraw the page.
    int32_t GetRefreshCount() const { return m_iRefreshes; }
    int32_t GetRefillCount() const { return m_listener.GetRefillCount(); }
    // The refills over every rally overview of this process, for the run's report.
    static int32_t GetRefillsHeard() { return s_iRefillsHeard; }

    ZUN_METADATA_DECLARE(OL_RallyStandingsController);

private:
    void RefreshPage();
    void Refill();

    DataView::OLRallyStandingsOverview m_Standings;
    bool m_bDoRefresh = false;
    int32_t m_iRefreshes = 0;
    OnlinePages::PublishedController m_published;
    static int32_t s_iRefillsHeard;
    OLSessionListener m_listener;
};
